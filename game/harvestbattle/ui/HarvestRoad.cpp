/*
 * Plays one seeded harvest battle from code and collects what happened in a report. RoadBattle
 * does the work: its constructor swaps global hooks, starts the battle and ticks out the
 * countdown, its Play alternates steering and ticking, and Finish settles and tears down.
 * RunBattle does this in one call, while the coroutine Play can spread the ticks over frames and
 * then waits for the server's score. The hooks and kill counters are global, so one RoadBattle
 * must be gone before the next is made.
 */
#include "game/harvestbattle/ui/HarvestRoad.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "engine/tasks/Waits.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/harvestbattle/HarvestBattleRules.h"
#include "game/harvestbattle/ui/HarvestCoreMgr.h"
#include "game/harvestbattle/ui/HarvestScene.h"
#include "game/harvestbattle/ui/HarvestViewMgr.h"
#include "game/harvestbattle/ui/HarvestMapQueries.h"
#include "game/harvestbattle/ui/HarvesterHeadView.h"
#include "game/harvestbattle/ui/HarvesterView.h"
#include "game/app/GameData.h"
#include "model/Item.h"
#include "model/UserData.h"
#include "game/app/GameplayRequests.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "game/activities/ActivityEvents.h"
#include "proto/game/request.pb.h"

namespace {
// Fixed step handed to the battle whatever the real frame rate, so a seed replays alike; 60 ticks
// make one second.
constexpr float kFrame = 1.0f / 60.0f;

// Towards the nearest planted cell.
void Steer(HarvestCoreMgr& core) {
    auto& field = core.Field();
    auto* v = field.View(core.BattleData().PlayerId());
    if (!v) return;
    // `best` is a squared distance, and 1e30 stands for no cell found.
    float best = 1e30f, tx = 0, tz = 0;
    for (const auto& area : field.AreasList())
        for (const auto& cell : area.cells) {
            // Cells without a plant, and those whose `grownAt` is zero or more, are no target.
            if (cell.plantType == 0 || cell.grownAt >= 0) continue;
            const float d = (cell.x - v->x) * (cell.x - v->x) + (cell.z - v->z) * (cell.z - v->z);
            if (d < best) best = d, tx = cell.x, tz = cell.z;
        }
    if (best >= 1e30f) return;
    const float len = std::sqrt(best);
    // The input is a direction of length 1: from (0, 0) to a cell at (3, 4), `best` is 25, `len`
    // is 5 and the input is (0.6, 0.8). Standing on the cell, the former input stays, which avoids
    // dividing by zero.
    if (len > 1e-5f) field.SetInput(v->id, (tx - v->x) / len, (tz - v->z) / len);
}

// Receives the view-init events on the bus; RoadBattle copies `rows` into its report once the
// countdown is over.
struct Counters {
    int32_t rows = 0;
    int32_t playerId = 0;
    void OnRow(const EventHarvestViewInit&) { ++rows; }
};
// At file level because the kill hook is a plain function with no object to count in. RoadBattle
// zeroes the count when made and sets the player once the battle has started.
int32_t gKills = 0;
int32_t gPlayer = 0;
void CountKill(int32_t, int32_t killer) {
    if (killer == gPlayer) ++gKills;
}

// The player's name plate as it reads: name, level, share.
std::string PlateText(HarvestBattleData& data) {
    const HarvesterView* view = HarvesterQueries::GetView(HarvesterQueries::GetRegistry(), data.PlayerId());
    const HarvesterUIView* plate = view ? view->harvesterUIView.Get() : nullptr;
    const HarvesterEntity* entity = HarvestBattleQueries::GetEntity(&data, data.PlayerId());
    // Without a plate or an entity the text is empty; a plate that only lacks a text widget still
    // gives the rest.
    if (!plate || !entity) return "";
    return (plate->playerName ? plate->playerName->text : std::string()) + " Lv " + std::to_string(entity->Attributes().level) + " " +
           (plate->percentText ? plate->percentText->text : std::string()) + "%";
}

// Keeps the latest score from the settle event; an empty optional means no answer yet, which a
// score of 0 could not express.
struct SettleCatch {
    std::optional<int64_t> score;
    void On(const GameplaySettleEvent& e) { score = e.Resp.score(); }
};


// One battle of the road: set up and counted down when made, then ticked (at once or a number of
// ticks at a time), then quit, settled and torn down; the hooks it swapped are put back when it goes.
class RoadBattle {
public:
    RoadBattle(HarvestCoreMgr& core, const HarvestRoad::Options& options) : core_(core), options_(options) {
        bus_ = ActivityEvents::Bus();
        // Subscribed before StartBattle, so rows made while the battle is being set up are counted
        // too.
        if (bus_) bus_->Subscribe<EventHarvestViewInit>(EventHandler<EventHarvestViewInit>(&counters_, &Counters::OnRow));
        sender_ = GameplayRequests::Sender;
        // Wraps the sender: each request is counted and still passed on, and one that parses as a
        // settle also leaves its game type and rank in the report. The lambda holds `this`, so
        // TearDown has to put the old sender back before this object goes.
        GameplayRequests::Sender = [this](ws_proto::Req req) {
            request::GameplayCommonSettle s;
            if (s.ParseFromString(req.sendmsgreq().data())) {
                r_.settleGameType = s.gametype();
                r_.settleRank = s.rank();
            }
            ++r_.settlesSent;
            if (sender_) sender_(std::move(req));
        };
        show_ = HarvestCoreMgr::ShowSettlement;
        // No settlement dialog opens during the run; Finish reads the result from the settlement
        // state instead.
        HarvestCoreMgr::ShowSettlement = [](const HarvestSettlementData&) {};
        gKills = 0;
        onKill_ = HarvestBattleRules::OnKill;
        HarvestBattleRules::OnKill = &CountKill;

        // The battle's scene objects: the view manager and the cameras.
        sceneRoot_ = options.views ? engine::GameObject::Create(HarvestSceneRoot::kRootName) : nullptr;
        cameras_ = options.views ? HarvestSceneRoot::CreateCameras() : nullptr;
        views_ = sceneRoot_ ? sceneRoot_->AddComponent<HarvestViewMgr>() : nullptr;
        if (views_) views_->watched = false;  // nothing to watch: the battle is computed, not shown
        // Attached before StartBattle, so the views are already following when the battle is set
        // up.
        if (views_) views_->FollowBattle(core);
        // On failure `started_` stays false: Played is then true at once, and Finish only tears
        // down and returns this error.
        if (!core.StartBattle(options.mapId)) {
            r_.error = "the battle did not start";
            return;
        }
        started_ = true;
        r_.mapId = core.Field().MapId();
        gPlayer = core.BattleData().PlayerId();
        while (core.StateMachine().Current() == HarvestGameState::CountDown) Tick();
        // The countdown has just been ticked out, so the timer, rows, views and plate are all read
        // before the first steered tick.
        r_.timerAfterCountdown = FormatHarvestTime(core.BattleData().RemainingSeconds());
        r_.rows = counters_.rows;
        if (views_) {
            r_.views = views_->Roster().views.Count();
            r_.plate = PlateText(core.BattleData());
        }
    }
    ~RoadBattle() { TearDown(); }
    RoadBattle(const RoadBattle&) = delete;
    RoadBattle& operator=(const RoadBattle&) = delete;

    // Whether the battle's seconds are played (or it ended, or never started).
    bool Played() const {
        return !started_ || core_.StateMachine().Current() != HarvestGameState::Battle ||
               core_.BattleData().Elapsed() >= options_.seconds;
    }
    // Up to `ticks` battle ticks, the player steered before each.
    void Play(int64_t ticks) {
        auto& data = core_.BattleData();
        for (; ticks > 0 && !Played(); --ticks) {
            Steer(core_);
            // Read before the tick, so the report holds the figures from the start of the last
            // tick played; if the player's entity is not found, the previous ones stay.
            if (auto* p = HarvestBattleQueries::GetEntity(&data, data.PlayerId())) {
                r_.plants = p->Score();
                r_.rank = HarvestBattleQueries::Rank(&data, data.PlayerId());
                r_.percent = HarvestBattleQueries::Percent(&data, data.PlayerId());
            }
            Tick();
        }
    }
    // Quits a battle still running, reads the settlement and tears the battle down.
    HarvestRoad::Report Finish() {
        if (started_) {
            // Still in battle means the requested seconds ran out first, so the battle is left
            // through the exit and then its quit. A battle that ended by itself skips this.
            if (core_.StateMachine().Current() == HarvestGameState::Battle) {
                core_.OnClickExit();
                core_.OnClickQuit();
            }
            // Read before the core quits. A win takes rank and percent from the settlement;
            // otherwise the last ones noted in Play stand.
            if (auto* settle = static_cast<SettlementGameState*>(core_.StateMachine().Get(HarvestGameState::Settlement))) {
                r_.won = settle->data.result == HarvestResult::Win;
                if (r_.won) {
                    r_.rank = settle->data.rankData.rank;
                    r_.percent = settle->data.rankData.percent;
                }
            }
            r_.kills = gKills;
            // Has to come before TearDown, which releases the views and destroys their object.
            if (views_) r_.transits = views_->TransitsShown();
            core_.Quit();
            // Exactly one request must have gone out: none, or two, fails the run with the number
            // in the error.
            r_.ok = r_.settlesSent == 1;
            if (!r_.ok) r_.error = "settles sent: " + std::to_string(r_.settlesSent);
        }
        TearDown();
        return r_;
    }

private:
    void Tick() {
        // Battle first, then views, so they show the state just computed.
        core_.Tick(kFrame);
        if (views_) views_->Sync();
    }
    void TearDown() {
        // Finish tears down and the destructor calls again; the flag makes the second call do
        // nothing. The destructor alone covers a battle dropped before Finish.
        if (tornDown_) return;
        tornDown_ = true;
        if (views_) {
            // The views let go of the battle while their object still exists; it is destroyed just
            // below.
            views_->Release();
            views_->StopFollowing();
        }
        if (cameras_) engine::Destroy(cameras_);
        if (sceneRoot_) engine::Destroy(sceneRoot_);
        HarvestBattleRules::OnKill = onKill_;
        HarvestCoreMgr::ShowSettlement = show_;
        GameplayRequests::Sender = sender_;
        // Names the same object and method as the subscription, and must run before `counters_` is
        // gone.
        if (bus_) bus_->Unsubscribe<EventHarvestViewInit>(EventHandler<EventHarvestViewInit>(&counters_, &Counters::OnRow));
    }

    HarvestCoreMgr& core_;
    // A copy, so the battle does not depend on the caller's options staying alive across frames.
    const HarvestRoad::Options options_;
    HarvestRoad::Report r_;
    Counters counters_;
    EventBus* bus_ = nullptr;
    std::function<void(ws_proto::Req)> sender_;
    decltype(HarvestCoreMgr::ShowSettlement) show_;
    decltype(HarvestBattleRules::OnKill) onKill_;
    engine::GameObject* sceneRoot_ = nullptr;
    engine::GameObject* cameras_ = nullptr;
    HarvestViewMgr* views_ = nullptr;
    bool started_ = false, tornDown_ = false;
};

}  // namespace

HarvestRoad::Report HarvestRoad::RunBattle(HarvestCoreMgr& core, const Options& options) {
    RoadBattle battle(core, options);
    // The tick count is no limit here; the loop stops when Played turns true.
    battle.Play(INT64_MAX);
    return battle.Finish();
}

engine::Task<HarvestRoad::Report> HarvestRoad::Play(Options options) {
    EventBus* bus = ActivityEvents::Bus();
    Report r;
    if (!bus) {
        r.error = "no event bus";
        co_return r;
    }
    // Listening starts before the battle, so an answer that arrives early is not missed.
    auto settle = std::make_shared<SettleCatch>();
    bus->Subscribe<GameplaySettleEvent>(EventHandler<GameplaySettleEvent>(settle.get(), &SettleCatch::On));
    {
        // The core lives only in this block. The battle is declared after it and so destroyed
        // first, while the core it refers to still exists.
        HarvestCoreMgr core(options.seed);
        if (options.ticksPerFrame <= 0) {
            r = RunBattle(core, options);
        } else {
            RoadBattle battle(core, options);
            // The first batch runs without waiting, and a frame passes only while battle is left.
            // With 60 ticks per frame, one second of battle is computed between frames.
            for (battle.Play(options.ticksPerFrame); !battle.Played(); battle.Play(options.ticksPerFrame))
                co_await engine::NextFrame();
            r = battle.Finish();
        }
    }
    if (r.ok) {
        // Real time, since the battle's clock no longer runs. A run that failed above skips the
        // wait.
        const double deadline = engine::Time::RealtimeSinceStartup() + options.timeoutSeconds;
        while (!settle->score && engine::Time::RealtimeSinceStartup() < deadline) co_await engine::NextFrame();
        if (settle->score) {
            r.score = *settle->score;
            co_await engine::NextFrame();
            // Read one frame after the score was seen. No coin entry counts as 0 coins, while -1
            // in the report means the bag was never read.
            auto* held = GameData::User().baseData->items.Find(kCoinKey);
            r.bagCoins = held && *held ? (*held)->count : 0;
        } else {
            r.ok = false;
            r.error = "no settle answer from the server";
        }
    }
    // The handler holds a bare pointer to `settle`, so it is removed before the coroutine lets go
    // of it.
    bus->Unsubscribe<GameplaySettleEvent>(EventHandler<GameplaySettleEvent>(settle.get(), &SettleCatch::On));
    co_return r;
}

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
    // Left out when no views were counted, as in a run with `views` off.
    if (r.views > 0) out << "views: " << r.views << " (" << r.plate << "), transits: " << r.transits << "\n";
    return out.str();
}
