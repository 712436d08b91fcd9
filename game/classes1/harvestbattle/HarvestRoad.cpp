/*
 * Plays a harvest battle by script and reports what came of it. RunBattle swaps three static hooks
 * for its own, ticks the manager in fixed steps while Steer moves the player, then puts the hooks
 * back. Play wraps that run with the wait for the server's settle answer and the coin count, and
 * Format turns the finished report into text. The kill hook passes its count through file-level
 * variables, so runs must not overlap.
 */
#include "game/classes1/harvestbattle/HarvestRoad.h"

#include <cmath>
#include <memory>
#include <sstream>

#include "engine/core/Time.h"
#include "engine/tasks/Waits.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/classes1/harvestbattle/HarvestBattleRules.h"
#include "game/classes1/harvestbattle/HarvestCoreMgr.h"
#include "game/classes3/services/GameData.h"
#include "model/Item.h"
#include "model/UserData.h"
#include "game/classes3/services/GameplayRequests.h"
#include "game/features/minigame/HarvestSettlementDialog.h"
#include "game/views/activity/ActivityEvents.h"
#include "proto/game/request.pb.h"

namespace {
// A fixed step keeps the simulated time apart from the real frame rate: 60 ticks make about one
// second of battle.
constexpr float kFrame = 1.0f / 60.0f;

// Towards the nearest planted cell.
void Steer(HarvestCoreMgr& core) {
    // Squared distances are enough to compare cells; the one square root below turns the winner
    // into a unit direction. For a cell 3 to the right and 4 ahead, best is 25, len is 5 and the
    // input is (0.6, 0.8).
    auto& field = core.Field();
    auto* v = field.View(core.BattleData().PlayerId());
    if (!v) return;
    float best = 1e30f, tx = 0, tz = 0;
    for (const auto& area : field.AreasList())
        for (const auto& cell : area.cells) {
            // Empty cells and cells whose grownAt is already set are no targets.
            if (cell.plantType == 0 || cell.grownAt >= 0) continue;
            const float d = (cell.x - v->x) * (cell.x - v->x) + (cell.z - v->z) * (cell.z - v->z);
            if (d < best) best = d, tx = cell.x, tz = cell.z;
        }
    // With no target the input is left alone, so the player keeps the last direction.
    if (best >= 1e30f) return;
    const float len = std::sqrt(best);
    // On top of the target the division would blow up, so the old input stays.
    if (len > 1e-5f) field.SetInput(v->id, (tx - v->x) / len, (tz - v->z) / len);
}

struct Counters {
    int32_t rows = 0;
    int32_t playerId = 0;
    void OnRow(const EventHarvestViewInit&) { ++rows; }
};
// The kill hook has no context argument, so the count and the player's id live here. RunBattle
// resets the count before each battle and sets the id once the start has succeeded.
int32_t gKills = 0;
int32_t gPlayer = 0;
void CountKill(int32_t, int32_t killer) {
    if (killer == gPlayer) ++gKills;
}

struct SettleCatch {
    // Empty until the answer arrives, which tells a score of 0 from no answer.
    std::optional<int64_t> score;
    void On(const GameplaySettleEvent& e) { score = e.Resp.score(); }
};
}  // namespace

HarvestRoad::Report HarvestRoad::RunBattle(HarvestCoreMgr& core, const Options& options) {
    Report r;
    Counters counters;
    EventBus* bus = ActivityEvents::Bus();
    if (bus) bus->Subscribe<EventHarvestViewInit>(EventHandler<EventHarvestViewInit>(&counters, &Counters::OnRow));
    auto sender = GameplayRequests::Sender;
    // Notes the settle's game type and rank, counts the request, and passes it on to the previous
    // sender so it still goes out. The lambda refers to the local report, so it must be removed
    // before RunBattle returns.
    GameplayRequests::Sender = [&r, sender](ws_proto::Req req) {
        request::GameplayCommonSettle s;
        if (s.ParseFromString(req.sendmsgreq().data())) {
            r.settleGameType = s.gametype();
            r.settleRank = s.rank();
        }
        ++r.settlesSent;
        if (sender) sender(std::move(req));
    };
    auto show = HarvestCoreMgr::ShowSettlement;
    // The settlement dialog is kept from opening during the scripted run.
    HarvestCoreMgr::ShowSettlement = [](const HarvestSettlementData&) {};
    gKills = 0;
    auto onKill = HarvestBattleRules::OnKill;
    HarvestBattleRules::OnKill = &CountKill;

    if (!core.StartBattle(options.mapId)) {
        r.error = "the battle did not start";
    } else {
        r.mapId = core.Field().MapId();
        gPlayer = core.BattleData().PlayerId();
        while (core.StateMachine().Current() == HarvestGameState::CountDown) core.Tick(kFrame);
        // Timer text and row count are taken after the countdown and before the first battle tick.
        r.timerAfterCountdown = FormatHarvestTime(core.BattleData().RemainingSeconds());
        r.rows = counters.rows;
        auto& data = core.BattleData();
        // Stops when the battle ends by itself or when the requested number of seconds has been
        // played.
        while (core.StateMachine().Current() == HarvestGameState::Battle && data.Elapsed() < options.seconds) {
            Steer(core);
            // Sampled before each tick, so the values stay available if the player's entity is
            // gone later.
            if (auto* p = HarvestBattleQueries::GetEntity(&data, data.PlayerId())) {
                r.plants = p->Score();
                r.rank = HarvestBattleQueries::Rank(&data, data.PlayerId());
                r.percent = HarvestBattleQueries::Percent(&data, data.PlayerId());
            }
            core.Tick(kFrame);
        }
        // Still in battle means the time limit was reached: leave as a player would, exit first
        // and then quit.
        if (core.StateMachine().Current() == HarvestGameState::Battle) {
            core.OnClickExit();
            core.OnClickQuit();
        }
        // Only a win takes rank and percent from the settlement; otherwise the last values sampled
        // in the loop stand.
        if (auto* settle = static_cast<SettlementGameState*>(core.StateMachine().Get(HarvestGameState::Settlement))) {
            r.won = settle->data.result == HarvestResult::Win;
            if (r.won) {
                r.rank = settle->data.rankData.rank;
                r.percent = settle->data.rankData.percent;
            }
        }
        r.kills = gKills;
        core.Quit();
        // A good run sends exactly one request; none or two make it fail, with the number in the
        // error.
        r.ok = r.settlesSent == 1;
        if (!r.ok) r.error = "settles sent: " + std::to_string(r.settlesSent);
    }
    // Reached after a failed start too, so the hooks are restored on both paths.
    HarvestBattleRules::OnKill = onKill;
    HarvestCoreMgr::ShowSettlement = show;
    GameplayRequests::Sender = sender;
    if (bus) bus->Unsubscribe<EventHarvestViewInit>(EventHandler<EventHarvestViewInit>(&counters, &Counters::OnRow));
    return r;
}

// The options are taken by value because the coroutine outlives the caller's expression across its
// waits.
engine::Task<HarvestRoad::Report> HarvestRoad::Play(Options options) {
    EventBus* bus = ActivityEvents::Bus();
    Report r;
    if (!bus) {
        r.error = "no event bus";
        co_return r;
    }
    auto settle = std::make_shared<SettleCatch>();
    // Subscribed before the battle starts, so an answer that comes early is not missed. The bus is
    // given a raw pointer; the shared pointer in the coroutine keeps the catcher alive until the
    // unsubscribe below.
    bus->Subscribe<GameplaySettleEvent>(EventHandler<GameplaySettleEvent>(settle.get(), &SettleCatch::On));
    {
        // The inner scope destroys the manager before the wait for the server begins.
        HarvestCoreMgr core(options.seed);
        r = RunBattle(core, options);
    }
    if (r.ok) {
        // Real time, so the timeout does not depend on game time.
        const double deadline = engine::Time::RealtimeSinceStartup() + options.timeoutSeconds;
        while (!settle->score && engine::Time::RealtimeSinceStartup() < deadline) co_await engine::NextFrame();
        if (settle->score) {
            r.score = *settle->score;
            co_await engine::NextFrame();
            auto* held = GameData::User().baseData->items.Find(kCoinKey);
            // A missing entry and a null entry both count as no coins.
            r.bagCoins = held && *held ? (*held)->count : 0;
        } else {
            r.ok = false;
            r.error = "no settle answer from the server";
        }
    }
    bus->Unsubscribe<GameplaySettleEvent>(EventHandler<GameplaySettleEvent>(settle.get(), &SettleCatch::On));
    co_return r;
}

// Anything but a win prints as "quit", and the error text is not included, so callers must look at
// ok and error themselves.
std::string HarvestRoad::Format(const Report& r) {
    std::ostringstream out;
    out << "map: " << r.mapId << "\n"
        << "rows: " << r.rows << "\n"
        << "timer: " << r.timerAfterCountdown << "\n"
        << "plants: " << r.plants << "\n"
        << "kills: " << r.kills << "\n"
        << "result: " << (r.won ? "win" : "quit") << "\n"
        << "rank: " << r.rank << "\n"
        << "percent: " << HarvestSettlementDialog::FormatPercent(r.percent) << "\n"
        << "settle: {" << r.settleGameType << ", " << r.settleRank << "}\n"
        << "score: " << r.score << "\n"
        << "coins: " << r.bagCoins << "\n";
    return out.str();
}
