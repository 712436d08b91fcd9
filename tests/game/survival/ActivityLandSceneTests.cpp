// The activity land's scene reached as a player reaches it: the home screen's go button of the
// open activity land tapped, the scene "CoreScene_Activity" loaded with the activity game built
// over the served island and started, its room reward claimed when one waits, and the way back
// home stopping the game.

#include "tests/game/survival/SurvivalServerTest.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/activities/ActivityMgr.h"
#include "game/activities/ActivityMsgHandler.h"
#include "game/activities/ui/ActivityLandEntries.h"
#include "game/activities/ui/ActivityLandProgView.h"
#include "game/activities/ui/ActivityLandRankDialog.h"
#include "game/activities/ui/RewardProgressPreviewDialog.h"
#include "game/app/LandSceneSwitcher.h"
#include "game/app/SceneLoader.h"
#include "game/homeland/HomelandGame.h"
#include "game/homeland/OperationsLandDetailBuilder.h"
#include "game/homeland/ui/HomeCanvasTemplates.h"
#include "game/survival/MapEntity.h"
#include "game/survival/ui/ActivityLandScene.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "model/Operations.h"
#include "tests/ui/TapButton.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

constexpr const char* kActId = "island12";

// The land scenes' lifecycle as the client's: the home shows the home screen, the activity scene
// enters its game and leaving it stops the game.
struct LandLifecycle : engine::Behaviour, ISceneLifecycle {
    std::string scene;
    engine::Ref<ActivityGame> activity;
    engine::Ref<CoreGameCanvas> home;
    void OnEnter() override {
        if (scene == ActivityLandScene::kSceneName) {
            activity = engine::Ref<ActivityGame>(ActivityLandScene::Enter(activity.Get()));
            return;
        }
        home = engine::Ref<CoreGameCanvas>(HomeCanvasTemplates::Create());
        if (home) home->Init();
    }
    void OnLeave() override {
        ActivityLandScene::Leave(activity.Get());
        if (home) home->Release();
    }
};

class ActivityLandSceneTest : public SurvivalServerTest {
protected:
    void SetUp() override {
        SurvivalServerTest::SetUp();
        // The player's record as the sandbox host seeds it: the open activity land and its island.
        server.Update(5, [](::Core::Model::Base::UserData& user) {
            SurvivalScenario::SeedActivityLand(user);
            return std::vector<ws_proto::GeneralMsgData>{};
        });
        // The island's configuration, as the land configuration names it.
        LandRegistry::LandNames.Set(SurvivalScenario::kActivityLandId, "land_" + std::to_string(SurvivalScenario::kLandId));
        // The activity requests go through the request queue, as the login's sender hooks set them.
        ActivityMsgHandler::Sender = [](ws_proto::Req req) { RequestSender::Instance().Enqueue(std::move(req)); };
        SceneLoader::ResetState();
        for (const char* name : {"CoreScene_Homeland", ActivityLandScene::kSceneName})
            engine::SceneManager::RegisterScene(name, [name](engine::Scene&) {
                auto* root = engine::GameObject::Create(name);
                root->SetTag(SceneLoader::kLifecycleTag);
                root->AddComponent<LandLifecycle>()->scene = name;
            });
        engine::SceneManager::RegisterScene(SceneLoader::kLoadingScene, [](engine::Scene&) {});
    }
    void TearDown() override {
        SceneLoader::ResetState();
        ActivityMgr::Data().ActDataDict.Remove(kActId);
        ActivityMsgHandler::Sender = nullptr;
        SurvivalServerTest::TearDown();
    }
    void Connect() {
        channel.Connect(login);
        ASSERT_TRUE(Pump([&] { return syncAll >= 1 && ServerClock::IsSynced(); }));
    }
    bool Enter(int32_t landType) {
        auto task = LandSceneSwitcher::EnterLandScene(landType);
        return Pump([&] { return task.IsCompleted(); });
    }
    // The player's record of the island's ranking activity (template 12) as the activity center
    // keeps it, its room reward waiting under `claimId` (0: none).
    static void RankActivity(int32_t claimId) {
        auto d = std::make_shared<::Core::Model::Activity::LocalActivityData>();
        d->BasicData->ActId = kActId;
        d->BasicData->TemplateType = ActivityRoomRewardClaim::kActivityLandRank;
        d->BasicData->Pid.SetValue(3);
        d->RoomData = std::make_shared<::Core::Model::Activity::LocalActivityRoomData>();
        d->RoomData->RoomClaimPid.SetValue(claimId);
        ActivityMgr::Data().ActDataDict.Set(kActId, d);
    }
    std::vector<request::ActivityClaimParamReq> RoomClaims() const {
        std::vector<request::ActivityClaimParamReq> out;
        for (const auto& req : server.EventRequests()) {
            if (req.sendmsgreq().event() != "activity.claim") continue;
            request::ActivityClaimParamReq claim;
            EXPECT_TRUE(claim.ParseFromString(req.sendmsgreq().data()));
            out.push_back(claim);
        }
        return out;
    }
    template <class T>
    static T* OnRoot(const char* sceneName) {
        engine::Scene* scene = engine::SceneManager::GetSceneByName(sceneName);
        if (!scene) return nullptr;
        for (engine::GameObject* root : scene->GetRootGameObjects())
            if (auto* found = root ? root->GetComponent<T>() : nullptr) return found;
        return nullptr;
    }
    static ActivityGame* Game() { return OnRoot<ActivityGame>(ActivityLandScene::kSceneName); }
};

TEST_F(ActivityLandSceneTest, TheGoButtonEntersTheIslandsGameAndTheWayHomeStopsIt) {
    Connect();
    ASSERT_TRUE(Enter(2));
    const struct {
        int32_t claimId;
        size_t claims;  // room claims sent so far
    } cases[] = {{0, 0}, {4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.claimId);
        RankActivity(c.claimId);
        ASSERT_EQ(SceneLoader::CurrentScene(), "CoreScene_Homeland");
        auto* home = OnRoot<LandLifecycle>("CoreScene_Homeland");
        CoreGameCanvas* canvas = home ? home->home.Get() : nullptr;
        ASSERT_NE(canvas, nullptr);
        auto* go = canvas->GetComponentInChildren<ActivityLandGoEntry>(true);
        ASSERT_TRUE(go && go->GetGameObject()->ActiveInHierarchy()) << "the open island's go button shows";
        ASSERT_TRUE(TapButton(go->GetGameObject(), ""));
        // The entry goes with the home scene it stands in.
        const engine::Ref<ActivityLandGoEntry> entry(go);
        ASSERT_TRUE(Pump([&] { return SceneLoader::CurrentScene() == ActivityLandScene::kSceneName && (!entry || !entry->Changing()); }));

        ActivityGame* game = Game();
        ASSERT_NE(game, nullptr);
        EXPECT_TRUE(game->Live());
        EXPECT_TRUE(game->builtWithActivityLand);
        ASSERT_TRUE(game->Land());
        EXPECT_EQ(game->Land()->LandId, SurvivalScenario::kActivityLandId);
        EXPECT_EQ(game->Land()->LandType, SurvivalScenario::kActivityLandType);
        auto* detail = dynamic_cast<OperationsLandDetail*>(game->Land().get());
        ASSERT_NE(detail, nullptr);
        std::shared_ptr<OperationsLands::LandData> open;
        ASSERT_TRUE(OperationsLands::TryGetCurrent(open));
        EXPECT_EQ(detail->OperationsLand, open);
        // The island's views, as the adventure scene builds them from the same layout.
        ASSERT_NE(game->mapEntity, nullptr);
        EXPECT_EQ(game->mapEntity->tileEntities.size(), 12u);
        EXPECT_EQ(game->mapEntity->eleEntities.size(), 17u);
        EXPECT_TRUE(game->roomReward.Started());
        // The room reward that waits is claimed once, by its activity and claim id.
        ASSERT_TRUE(Pump([&] { return RoomClaims().size() == c.claims; }));
        Settle(0.05);
        const auto claims = RoomClaims();
        ASSERT_EQ(claims.size(), c.claims);
        if (c.claimId > 0) {
            EXPECT_EQ(claims.back().actid(), kActId);
            EXPECT_EQ(claims.back().pid(), c.claimId);
        }

        ASSERT_TRUE(Enter(2));
        EXPECT_EQ(SceneLoader::CurrentScene(), "CoreScene_Homeland");
        EXPECT_EQ(Game(), nullptr);
        // The server heard the island entered and left.
        const auto reports = scenario.Reports();
        ASSERT_GE(reports.size(), 2u);
        EXPECT_EQ(reports[reports.size() - 2].landType, SurvivalScenario::kActivityLandType);
        EXPECT_EQ(reports[reports.size() - 2].landId, SurvivalScenario::kActivityLandId);
        EXPECT_NE(reports.back().event.find("leave"), std::string::npos) << reports.back().event;
    }
}

// Without an open activity land the scene still runs its game: land id 0, no record carried.
TEST_F(ActivityLandSceneTest, WithoutAnOpenLandTheGameRunsOnLandZero) {
    Connect();
    GameData::User().operationsLand->activityLands.Clear();
    ASSERT_TRUE(Enter(3));
    ASSERT_EQ(SceneLoader::CurrentScene(), ActivityLandScene::kSceneName);
    ActivityGame* game = Game();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->Live());
    EXPECT_FALSE(game->builtWithActivityLand);
    ASSERT_TRUE(game->Land());
    EXPECT_EQ(game->Land()->LandId, 0);
    auto* detail = dynamic_cast<OperationsLandDetail*>(game->Land().get());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->OperationsLand, nullptr);
    ASSERT_TRUE(Enter(2));
    EXPECT_EQ(Game(), nullptr);
}

// On the island the home screen shows the island's progress bar and rank badge: a tap on the bar
// opens the reward ladder, a tap on the badge the island's ranking, whose world tab asks the server.
TEST_F(ActivityLandSceneTest, TheIslandsScreenOpensItsLadderAndRanking) {
    DialogUtil::ReloadDomain();
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    Connect();
    ASSERT_TRUE(Enter(3));
    ActivityGame* game = Game();
    ASSERT_TRUE(game && game->gameCanvas);
    auto* bar = game->gameCanvas->GetComponentInChildren<ActivityLandProgView>(true);
    auto* badge = game->gameCanvas->GetComponentInChildren<ActivityLandRankEntry>(true);
    ASSERT_TRUE(bar && badge);
    EXPECT_TRUE(bar->GetGameObject()->ActiveInHierarchy());
    EXPECT_TRUE(badge->GetGameObject()->ActiveInHierarchy());
    ASSERT_TRUE(bar->sliderProgText);
    const std::string progress = bar->sliderProgText->text;
    EXPECT_NE(progress.find('/'), std::string::npos) << progress;

    ASSERT_TRUE(TapButton(bar->GetGameObject(), ""));
    ASSERT_FALSE(DialogUtil::Stack().empty());
    auto* ladder = dynamic_cast<RewardProgressPreviewDialog*>(DialogUtil::Stack().back());
    ASSERT_TRUE(ladder && ladder->sliderText);
    EXPECT_EQ(ladder->sliderText->text, progress) << "the ladder and the bar show the same step";
    // A tap beside the ladder closes it.
    ASSERT_TRUE(ladder->bgMask);
    auto* mask = ladder->bgMask->GetGameObject()->GetComponent<DialogMaskClick>();
    ASSERT_NE(mask, nullptr);
    engine::ui::PointerEventData tap;
    mask->OnPointerClick(tap);
    EXPECT_TRUE(DialogUtil::Stack().empty());

    ASSERT_TRUE(TapButton(badge->GetGameObject(), ""));
    ASSERT_FALSE(DialogUtil::Stack().empty());
    auto* ranking = dynamic_cast<ActivityLandRankDialog*>(DialogUtil::Stack().back());
    ASSERT_NE(ranking, nullptr);
    EXPECT_TRUE(Pump([&] {
        for (const auto& req : server.EventRequests())
            if (req.sendmsgreq().event() == "activity.land.rank") return true;
        return false;
    }));
    ASSERT_TRUE(TapButton(ranking->GetGameObject(), "CloseButton"));
    EXPECT_TRUE(DialogUtil::Stack().empty());
    ASSERT_TRUE(Enter(2));
    DialogUtil::Destroy();
}

}  // namespace
