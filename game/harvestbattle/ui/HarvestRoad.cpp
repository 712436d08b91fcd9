#include "game/harvestbattle/ui/HarvestRoad.h"

#include <cmath>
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
constexpr float kFrame = 1.0f / 60.0f;

// Towards the nearest planted cell.
void Steer(HarvestCoreMgr& core) {
    auto& field = core.Field();
    auto* v = field.View(core.BattleData().PlayerId());
    if (!v) return;
    float best = 1e30f, tx = 0, tz = 0;
    for (const auto& area : field.AreasList())
        for (const auto& cell : area.cells) {
            if (cell.plantType == 0 || cell.grownAt >= 0) continue;
            const float d = (cell.x - v->x) * (cell.x - v->x) + (cell.z - v->z) * (cell.z - v->z);
            if (d < best) best = d, tx = cell.x, tz = cell.z;
        }
    if (best >= 1e30f) return;
    const float len = std::sqrt(best);
    if (len > 1e-5f) field.SetInput(v->id, (tx - v->x) / len, (tz - v->z) / len);
}

struct Counters {
    int32_t rows = 0;
    int32_t playerId = 0;
    void OnRow(const EventHarvestViewInit&) { ++rows; }
};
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
    if (!plate || !entity) return "";
    return (plate->playerName ? plate->playerName->text : std::string()) + " Lv " + std::to_string(entity->Attributes().level) + " " +
           (plate->percentText ? plate->percentText->text : std::string()) + "%";
}

struct SettleCatch {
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
    HarvestCoreMgr::ShowSettlement = [](const HarvestSettlementData&) {};
    gKills = 0;
    auto onKill = HarvestBattleRules::OnKill;
    HarvestBattleRules::OnKill = &CountKill;

    // The battle's scene objects: the view manager and the cameras.
    engine::GameObject* sceneRoot = options.views ? engine::GameObject::Create(HarvestSceneRoot::kRootName) : nullptr;
    engine::GameObject* cameras = options.views ? HarvestSceneRoot::CreateCameras() : nullptr;
    HarvestViewMgr* views = sceneRoot ? sceneRoot->AddComponent<HarvestViewMgr>() : nullptr;
    if (views) views->watched = false;  // nothing to watch: the battle is computed at once
    auto tick = [&core, views] {
        core.Tick(kFrame);
        if (views) views->Sync();
    };
    if (views) views->FollowBattle(core);
    if (!core.StartBattle(options.mapId)) {
        r.error = "the battle did not start";
    } else {
        r.mapId = core.Field().MapId();
        gPlayer = core.BattleData().PlayerId();
        while (core.StateMachine().Current() == HarvestGameState::CountDown) tick();
        r.timerAfterCountdown = FormatHarvestTime(core.BattleData().RemainingSeconds());
        r.rows = counters.rows;
        if (views) {
            r.views = views->Roster().views.Count();
            r.plate = PlateText(core.BattleData());
        }
        auto& data = core.BattleData();
        while (core.StateMachine().Current() == HarvestGameState::Battle && data.Elapsed() < options.seconds) {
            Steer(core);
            if (auto* p = HarvestBattleQueries::GetEntity(&data, data.PlayerId())) {
                r.plants = p->Score();
                r.rank = HarvestBattleQueries::Rank(&data, data.PlayerId());
                r.percent = HarvestBattleQueries::Percent(&data, data.PlayerId());
            }
            tick();
        }
        if (core.StateMachine().Current() == HarvestGameState::Battle) {
            core.OnClickExit();
            core.OnClickQuit();
        }
        if (auto* settle = static_cast<SettlementGameState*>(core.StateMachine().Get(HarvestGameState::Settlement))) {
            r.won = settle->data.result == HarvestResult::Win;
            if (r.won) {
                r.rank = settle->data.rankData.rank;
                r.percent = settle->data.rankData.percent;
            }
        }
        r.kills = gKills;
        if (views) r.transits = views->TransitsShown();
        core.Quit();
        r.ok = r.settlesSent == 1;
        if (!r.ok) r.error = "settles sent: " + std::to_string(r.settlesSent);
    }
    if (views) {
        views->Release();
        views->StopFollowing();
    }
    if (cameras) engine::Destroy(cameras);
    if (sceneRoot) engine::Destroy(sceneRoot);
    HarvestBattleRules::OnKill = onKill;
    HarvestCoreMgr::ShowSettlement = show;
    GameplayRequests::Sender = sender;
    if (bus) bus->Unsubscribe<EventHarvestViewInit>(EventHandler<EventHarvestViewInit>(&counters, &Counters::OnRow));
    return r;
}

engine::Task<HarvestRoad::Report> HarvestRoad::Play(Options options) {
    EventBus* bus = ActivityEvents::Bus();
    Report r;
    if (!bus) {
        r.error = "no event bus";
        co_return r;
    }
    auto settle = std::make_shared<SettleCatch>();
    bus->Subscribe<GameplaySettleEvent>(EventHandler<GameplaySettleEvent>(settle.get(), &SettleCatch::On));
    {
        HarvestCoreMgr core(options.seed);
        r = RunBattle(core, options);
    }
    if (r.ok) {
        const double deadline = engine::Time::RealtimeSinceStartup() + options.timeoutSeconds;
        while (!settle->score && engine::Time::RealtimeSinceStartup() < deadline) co_await engine::NextFrame();
        if (settle->score) {
            r.score = *settle->score;
            co_await engine::NextFrame();
            auto* held = GameData::User().baseData->items.Find(kCoinKey);
            r.bagCoins = held && *held ? (*held)->count : 0;
        } else {
            r.ok = false;
            r.error = "no settle answer from the server";
        }
    }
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
    if (r.views > 0) out << "views: " << r.views << " (" << r.plate << "), transits: " << r.transits << "\n";
    return out.str();
}
