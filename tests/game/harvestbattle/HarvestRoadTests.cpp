// The harvest road against the sandbox's settle: seeded battles, one settle each, the server's
// score; and the sandbox's harvest settles beside the activity scenario.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/harvestbattle/ui/HarvestCoreMgr.h"
#include "game/harvestbattle/ui/HarvestRoad.h"
#include "game/harvestbattle/ui/HarvestScene.h"
#include "game/harvestbattle/ui/HarvesterRoster.h"
#include "game/harvestbattle/ui/HarvestMapQueries.h"
#include "game/harvestbattle/ui/HarvesterView.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "game/app/MiniGameSceneHooks.h"
#include "game/app/SceneLoader.h"
#include "game/app/GameData.h"
#include "game/app/PushRouter.h"
#include "game/app/GameplayRequests.h"
#include "game/harvestbattle/ui/GamePlayDialog.h"
#include "game/harvestbattle/ui/HarvestDialog.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "game/race/RuzadAzurUrazade.h"
#include "model/UserData.h"
#include "game/activities/ActivityEvents.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "sandbox/game/ActivityScenario.h"
#include "sandbox/game/HarvestScenario.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

// The land the settlement's Quit reaches.
struct TestLandRoot : engine::Behaviour, ISceneLifecycle {
    static inline int entered = 0;
    void OnEnter() override { ++entered; }
    void OnLeave() override {}
};

class HarvestRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ActivityEvents::SetBus(&bus);
        bus.Subscribe<GameplaySettleEvent>(EventHandler<GameplaySettleEvent>(this, &HarvestRoadTest::OnSettle));
        GameplayRequests::Sender = [this](ws_proto::Req r) { sent.push_back(std::move(r)); };
    }
    void TearDown() override {
        GameplayRequests::Sender = nullptr;
        ActivityEvents::SetBus(nullptr);
    }
    void OnSettle(const GameplaySettleEvent& e) { scores.push_back(e.Resp.score()); }
    // The sandbox answers every request sent so far; the answers go through the client's router.
    void Answer() {
        for (size_t i = 0; i < sent.size(); ++i)
            for (const auto& m : server.Settle("op" + std::to_string(i), sent[i].sendmsgreq().data())) PushRouter().Dispatch(m);
    }
    EventBus bus;
    sandbox::game::HarvestScenario server;
    std::vector<ws_proto::Req> sent;
    std::vector<int64_t> scores;
};

TEST_F(HarvestRoadTest, QuitAtThirtySecondsSettlesRankZeroOnce) {
    HarvestCoreMgr core(3);
    HarvestRoad::Options options;
    options.seconds = 30;
    const auto r = HarvestRoad::RunBattle(core, options);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.mapId, 3);
    EXPECT_EQ(r.rows, 6);
    EXPECT_EQ(r.timerAfterCountdown, "2:00");
    // The map's views followed the battle: six harvesters, the player's plate at the start.
    EXPECT_EQ(r.views, 6);
    EXPECT_EQ(r.plate, "Player 1 Lv 1 0.0%");
    EXPECT_NE(HarvestRoad::Format(r).find("views: 6 (Player 1 Lv 1 0.0%), transits: "), std::string::npos);
    EXPECT_GT(r.plants, 0);
    EXPECT_FALSE(r.won);
    EXPECT_EQ(r.settleGameType, 2);
    EXPECT_EQ(r.settleRank, 0);
    ASSERT_EQ(sent.size(), 1u);
    Answer();
    Answer();  // the same operation again: acted on once
    EXPECT_EQ(scores, std::vector<int64_t>{0});
    EXPECT_EQ(server.Settles(), 1);
    // Quit left nothing of the battle behind.
    EXPECT_EQ(core.StateMachine().Current(), HarvestGameState::None);
    EXPECT_TRUE(core.Field().Views().empty());
    EXPECT_EQ(core.DelayedCount(), 0u);
    EXPECT_EQ(bus.HandlerCount<EventHarvestViewInit>(), 0);
}

TEST_F(HarvestRoadTest, AFullBattleSettlesItsRankAndShowsTheServersScore) {
    HarvestCoreMgr core(3);
    HarvestRoad::Options options;
    options.seconds = 200;
    const auto r = HarvestRoad::RunBattle(core, options);
    ASSERT_TRUE(r.ok) << r.error;
    if (r.won) {
        EXPECT_GE(r.settleRank, 1);
        EXPECT_LE(r.settleRank, 6);
    } else {
        EXPECT_EQ(r.settleRank, 0);  // the player's harvester was destroyed
    }
    Answer();
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0], sandbox::game::HarvestScenario::ScoreOfRank(r.settleRank));

    // The same seed plays the same battle.
    HarvestCoreMgr again(3);
    const auto r2 = HarvestRoad::RunBattle(again, options);
    EXPECT_EQ(r2.plants, r.plants);
    EXPECT_EQ(r2.settleRank, r.settleRank);
    EXPECT_EQ(r2.kills, r.kills);
}

// The scene behind the phone: the exit's Quit while the player is in transit settles rank 0 once
// and the settlement replaces the screen; its Again enters the scene anew, counting from 3 with
// nothing of the last battle arriving; its Quit reaches the land with no battle object or
// subscription left.
TEST_F(HarvestRoadTest, TheSettlementsAgainCountsFromThreeAndItsQuitReachesTheLandAlsoMidTeleport) {
    auto saved = engine::Time::ClockPtr();
    {
        engine::Player player(std::make_shared<engine::ManualClock>());
        SceneLoader::ResetState();
        HarvestSceneRoot::Register();
        engine::SceneManager::RegisterScene(SceneLoader::kLoadingScene, [](engine::Scene&) {});
        engine::SceneManager::RegisterScene("TestLand", [](engine::Scene&) {
            auto* root = engine::GameObject::Create("TestLand");
            root->SetTag(SceneLoader::kLifecycleTag);
            root->AddComponent<TestLandRoot>();
        });
        TestLandRoot::entered = 0;
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        engine::Template::Register("Dialog/HarvestSettlementDialog", [](engine::GameObject& root) { root.AddComponent<HarvestSettlementDialog>(); });
        engine::Template::Register("Dialog/PlayGameLoadingDialog", [](engine::GameObject& root) { root.AddComponent<PlayGameLoadingDialog>(); });
        engine::Template::Register("Dialog/HarvestDialog", [](engine::GameObject& root) { root.AddComponent<HarvestDialog>(); });
        auto load = [](const std::string& scene, HarvestSettlementDialog::SceneDone done) {
            [](std::string name, HarvestSettlementDialog::SceneDone d) -> engine::Task<void> {
                co_await SceneLoader::LoadScene(std::move(name));
                d("");
            }(scene, std::move(done)).Forget();
        };
        HarvestSettlementDialog::EnterScene = load;
        HarvestSettlementDialog::EnterLandScene = [load](HarvestSettlementDialog::SceneDone done) { load("TestLand", std::move(done)); };
        struct Counts {
            std::vector<int32_t> values;
            void On(const EventHarvestCountDown& e) { values.push_back(e.time); }
        } counts;
        bus.Subscribe<EventHarvestCountDown>(EventHandler<EventHarvestCountDown>(&counts, &Counts::On));
        auto run = [&](float seconds) {
            for (int i = 0; i < static_cast<int>(seconds * 50); ++i) player.Tick(0.02f);
        };
        auto settlement = [] { return dynamic_cast<HarvestSettlementDialog*>(DialogUtil::GetTopMostDialog()); };
        // Into a teleport, then the exit's Quit while the player is in transit.
        auto quitInTransit = [&](HarvestCoreMgr& core) {
            auto& field = core.Field();
            auto& tp = field.Teleports();
            ASSERT_EQ(tp.size(), 2u);
            for (auto& t : tp) t.timeRandomEnable = false, t.open = true, t.recordHarvestList.clear();
            auto* v = field.View(core.BattleData().PlayerId());
            ASSERT_NE(v, nullptr);
            // The scene's harvester drives the field: its view goes into the point.
            HarvesterView* view = HarvesterQueries::GetView(HarvesterQueries::GetRegistry(), v->id);
            ASSERT_NE(view, nullptr);
            view->GetTransform()->SetPosition({tp[0].zone.frame.x, view->GetTransform()->Position().y, tp[0].zone.frame.z});
            auto* e = core.BattleData().Participants().at(core.BattleData().PlayerId()).get();
            auto inTransit = [&] { return v->inTransfer || e->HasFlag(HarvestAttribute::Uncheckable); };
            for (int i = 0; i < 30 && !inTransit(); ++i) player.Tick(0.02f);
            ASSERT_TRUE(inTransit());  // through the pair or in it, its 3 s running
            EXPECT_TRUE(DialogUtil::IsDialogShowing(typeid(HarvestDialog)));
            core.OnClickExit();
            core.OnClickQuit();
        };
        auto settled = [&](size_t i) {
            request::GameplayCommonSettle s;
            EXPECT_TRUE(s.ParseFromString(sent.at(i).sendmsgreq().data()));
            return std::pair{static_cast<int32_t>(s.gametype()), s.rank()};
        };

        HarvestSceneRoot::Seed = 3;
        [](std::string name) -> engine::Task<void> { co_await SceneLoader::LoadScene(std::move(name)); }(HarvestSceneRoot::kScene).Forget();
        run(0.2f);
        ASSERT_NE(HarvestSceneRoot::Current(), nullptr);
        auto* core = HarvestSceneRoot::Current()->Core();
        ASSERT_NE(core, nullptr);
        // The scene's views drive its battle, the player's harvester on the scene's stick.
        EXPECT_NE(core->Field().Driver(), nullptr);
        EXPECT_NE(engine::Joystick::TryFind("Movement"), nullptr);
        run(3.5f);
        EXPECT_EQ(counts.values, (std::vector<int32_t>{2, 1, 0}));
        ASSERT_EQ(core->StateMachine().Current(), HarvestGameState::Battle);
        quitInTransit(*core);
        ASSERT_NE(settlement(), nullptr);
        EXPECT_EQ(DialogUtil::Stack().size(), 1u);  // the settlement replaced the screen
        EXPECT_FALSE(DialogUtil::IsDialogShowing(typeid(HarvestDialog)));
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(settled(0), (std::pair{2, 0}));
        core->OnClickQuit();  // a second Quit settles nothing more
        EXPECT_EQ(sent.size(), 1u);
        Answer();
        EXPECT_EQ(scores, std::vector<int64_t>{0});

        // Again: the scene anew, counted from 3; the last battle's transit and respawns never land.
        counts.values.clear();
        settlement()->OnClickAgain();
        run(0.2f);
        ASSERT_NE(HarvestSceneRoot::Current(), nullptr);
        core = HarvestSceneRoot::Current()->Core();
        ASSERT_NE(core, nullptr);
        EXPECT_EQ(core->StateMachine().Current(), HarvestGameState::CountDown);
        run(3.5f);
        EXPECT_EQ(counts.values, (std::vector<int32_t>{2, 1, 0}));
        EXPECT_EQ(core->StateMachine().Current(), HarvestGameState::Battle);
        EXPECT_EQ(core->BattleData().Participants().size(), 6u);
        for (const auto& t : core->Field().Teleports()) EXPECT_TRUE(t.recordHarvestList.empty());
        EXPECT_EQ(sent.size(), 1u);

        // Quit in transit again, then the settlement's Quit: the land, nothing of the battle left.
        quitInTransit(*core);
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(settled(1), (std::pair{2, 0}));
        ASSERT_NE(settlement(), nullptr);
        settlement()->OnClickQuit();
        run(0.5f);
        EXPECT_EQ(SceneLoader::CurrentScene(), "TestLand");
        EXPECT_EQ(TestLandRoot::entered, 1);
        EXPECT_EQ(HarvestSceneRoot::Current(), nullptr);
        EXPECT_EQ(HarvestCoreMgr::Instance(), nullptr);
        EXPECT_EQ(HarvesterRoster::Current(), nullptr);
        EXPECT_EQ(bus.HandlerCount<EventHarvestViewInit>(), 0);
        EXPECT_EQ(bus.HandlerCount<EventHarvestCountDown>(), 1);  // this test's own
        EXPECT_FALSE(HarvesterEntity::OnBundle);
        EXPECT_FALSE(HarvesterEntity::OnLevelUp);
        run(5);  // nothing late: no settle, no battle
        EXPECT_EQ(sent.size(), 2u);
        EXPECT_EQ(HarvestCoreMgr::Instance(), nullptr);

        bus.Unsubscribe<EventHarvestCountDown>(EventHandler<EventHarvestCountDown>(&counts, &Counts::On));
        HarvestSettlementDialog::EnterScene = nullptr;
        HarvestSettlementDialog::EnterLandScene = nullptr;
        HarvestSceneRoot::Seed.reset();
        DialogUtil::Destroy();
        SceneLoader::ResetState();
    }
    engine::Time::SetClock(saved);
}

// The application's own scene changes behind the settlement's buttons: Again enters the battle's
// scene anew, Quit the scene of the player's current land, each closing the loading dialog once
// entered; a change that fails tells its caller the error, or is logged when nobody waits on it.
TEST_F(HarvestRoadTest, TheInstalledSceneChangesTakeAgainToTheBattleAndQuitToTheCurrentLand) {
    auto saved = engine::Time::ClockPtr();
    {
        engine::Player player(std::make_shared<engine::ManualClock>());
        SceneLoader::ResetState();
        GameData::Reset();
        auto& pool = *GameData::User().landPool;
        pool.currentLandType = 2;
        auto meta = std::make_shared<Core::Model::WorldV2::Land::LandMetaData>();
        meta->id = 1;
        meta->landType = 2;
        pool.metaMap.SetItem(1, meta);
        HarvestSceneRoot::Register();
        engine::SceneManager::RegisterScene(SceneLoader::kLoadingScene, [](engine::Scene&) {});
        engine::SceneManager::RegisterScene("CoreScene_Homeland", [](engine::Scene&) {
            auto* root = engine::GameObject::Create("CoreScene_Homeland");
            root->SetTag(SceneLoader::kLifecycleTag);
            root->AddComponent<TestLandRoot>();
        });
        TestLandRoot::entered = 0;
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        engine::Template::Register("Dialog/HarvestSettlementDialog", [](engine::GameObject& root) { root.AddComponent<HarvestSettlementDialog>(); });
        engine::Template::Register("Dialog/PlayGameLoadingDialog", [](engine::GameObject& root) { root.AddComponent<PlayGameLoadingDialog>(); });
        engine::Template::Register("Dialog/HarvestDialog", [](engine::GameObject& root) { root.AddComponent<HarvestDialog>(); });
        std::vector<std::string> errors;  // the scene changes' own
        const int sink = engine::Log::AddSink([&errors](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Error && e.text.find("scene") != std::string::npos) errors.push_back(e.text);
        });
        MiniGameSceneHooks::Install();
        HarvestSceneRoot::Seed = 3;
        auto run = [&](float seconds) {
            for (int i = 0; i < static_cast<int>(seconds * 50); ++i) player.Tick(0.02f);
        };
        auto settlement = [] { return dynamic_cast<HarvestSettlementDialog*>(DialogUtil::GetTopMostDialog()); };
        auto loading = [] { return DialogUtil::IsDialogShowing(typeid(PlayGameLoadingDialog)); };
        // The battle's exit and its confirmation: the settlement shows.
        auto quitBattle = [&] {
            auto* root = HarvestSceneRoot::Current();
            ASSERT_NE(root, nullptr);
            ASSERT_NE(root->Core(), nullptr);
            run(3.5f);
            ASSERT_EQ(root->Core()->StateMachine().Current(), HarvestGameState::Battle);
            root->Core()->OnClickExit();
            root->Core()->OnClickQuit();
            ASSERT_NE(settlement(), nullptr);
        };

        std::vector<std::string> heard;
        HarvestSettlementDialog::EnterScene(HarvestSceneRoot::kScene, [&heard](const std::string& e) { heard.push_back(e); });
        EXPECT_TRUE(heard.empty());  // heard once the scene is entered, not before
        run(0.2f);
        EXPECT_EQ(heard, std::vector<std::string>{""});
        EXPECT_EQ(SceneLoader::CurrentScene(), HarvestSceneRoot::kScene);
        quitBattle();

        settlement()->OnClickAgain();
        EXPECT_TRUE(loading());
        run(0.2f);
        EXPECT_FALSE(loading());
        EXPECT_EQ(SceneLoader::CurrentScene(), HarvestSceneRoot::kScene);
        ASSERT_NE(HarvestSceneRoot::Current(), nullptr);
        ASSERT_NE(HarvestSceneRoot::Current()->Core(), nullptr);
        EXPECT_EQ(HarvestSceneRoot::Current()->Core()->StateMachine().Current(), HarvestGameState::CountDown);
        quitBattle();

        settlement()->OnClickQuit();
        EXPECT_TRUE(loading());
        run(0.5f);
        EXPECT_FALSE(loading());
        EXPECT_EQ(SceneLoader::CurrentScene(), "CoreScene_Homeland");
        EXPECT_EQ(TestLandRoot::entered, 1);
        EXPECT_EQ(HarvestSceneRoot::Current(), nullptr);
        EXPECT_EQ(HarvestCoreMgr::Instance(), nullptr);
        EXPECT_EQ(sent.size(), 2u);
        EXPECT_TRUE(errors.empty()) << errors.front();

        // A scene nobody registered: the caller hears why; without a caller the log says it.
        heard.clear();
        RuzadAzurUrazade::EnterScene("MiniGameScene_Missing", [&heard](const std::string& e) { heard.push_back(e); });
        run(0.5f);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_NE(heard[0].find("MiniGameScene_Missing"), std::string::npos) << heard[0];
        EXPECT_TRUE(errors.empty());
        RuzadAzurUrazade::EnterScene("MiniGameScene_Missing", nullptr);
        run(0.5f);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("scene change to MiniGameScene_Missing failed: ", 0), 0u) << errors[0];

        engine::Log::RemoveSink(sink);
        HarvestSettlementDialog::EnterScene = nullptr;
        HarvestSettlementDialog::EnterLandScene = nullptr;
        RuzadAzurUrazade::EnterScene = nullptr;
        RuzadAzurUrazade::EnterLandScene = nullptr;
        GamePlayDialog::LoadScene = nullptr;
        HarvestSceneRoot::Seed.reset();
        DialogUtil::Destroy();
        SceneLoader::ResetState();
        GameData::Reset();
    }
    engine::Time::SetClock(saved);
}

TEST(HarvestScenarioTest, AnswersOnlyItsGameTypeAndTheActivityScenarioLeavesIt) {
    sandbox::game::HarvestScenario harvest;
    sandbox::game::ActivityScenario activities;
    request::GameplayCommonSettle req;
    req.set_gametype(public_::GameTypeCollect);
    req.set_rank(9);  // clamped
    int64_t granted = 0;
    auto out = harvest.Settle("h1", req.SerializeAsString(), &granted);
    ASSERT_EQ(out.size(), 1u);
    response::GameplayCommonSettleResp resp;
    ASSERT_TRUE(resp.ParseFromString(out[0].data()));
    EXPECT_EQ(resp.score(), sandbox::game::HarvestScenario::ScoreOfRank(6));
    EXPECT_EQ(granted, resp.score());
    EXPECT_TRUE(harvest.Settle("h1", req.SerializeAsString()).empty());
    EXPECT_EQ(harvest.Settle("h2", "\xff\xff").at(0).errcode(), sandbox::game::HarvestScenario::kErrBadRequest);

    EXPECT_EQ(activities.Settle("a1", req.SerializeAsString()).size(), 1u);
    activities.LeaveGameType(public_::GameTypeCollect);
    EXPECT_TRUE(activities.Settle("a2", req.SerializeAsString()).empty());
    request::GameplayCommonSettle other;
    other.set_gametype(public_::GameTypeRace);
    EXPECT_EQ(activities.Settle("a3", other.SerializeAsString()).size(), 1u);
    EXPECT_TRUE(harvest.Settle("h3", other.SerializeAsString()).empty());
}

}  // namespace
