/*
 * Takes a land scene through Enter and Exit and checks what comes out of it: the order of the
 * manager steps, the messages sent, the local save and the events published. The steps collect in
 * the shared Steps() log, so a test clears it right before the action it judges. Answers and
 * outputs arrive over the bus, while releasing the joystick sends the operations that are pending.
 * Enter fills the shared HomelandContext and hooks up handlers that Exit has to undo, which is why
 * several tests repeat an action after Exit and expect silence.
 */
#include <gtest/gtest.h>

#include "tests/game/survival/SurvivalTestSupport.h"
#include "tests/game/activities/ActivityFixture.h"
#include "game/activities/ActivityOutputAnim.h"
#include "game/homeland/LocalOutputEvent.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/app/GameData.h"
#include "game/items/ItemStorageSet.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"

using namespace survivaltest;

namespace {

// The stop order is not the start order reversed: Element stops first and Map third, while the
// canvas is last in both. MapCreator and Env log no step on the way out.
TEST_F(SceneTest, EnterStartsTheManagersInOrderAndExitStopsThemInTheirOwnOrder) {
    game->Enter();
    EXPECT_EQ(Steps(), (std::vector<std::string>{"MapCreator.Build", "Map.Init", "Element.Init", "Map.BuildNavigation",
                                                 "Env.Init", "Role.Init", "Summoned.Init", "Exposure.Init",
                                                 "Bubble.Init", "Indicator.Init", "Canvas.Init"}));
    EXPECT_EQ(HomelandContext::GameAs<CoreGame>(), game);
    EXPECT_EQ(HomelandContext::LandDetail.get(), game->Land().get());
    EXPECT_EQ(HomelandContext::CanvasAs<CoreGameCanvas>(), game->gameCanvas);
    EXPECT_EQ(game->LandOwnerId(), "5");
    ASSERT_TRUE(HomelandContext::Logic);
    EXPECT_TRUE(HomelandContext::Dispatcher->Attached());
    auto sent = SentEvents("report.");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].route, "report.enter.main.scene");
    request::ReportEnterMainSceneReq req;
    ASSERT_TRUE(req.ParseFromString(sent[0].body));
    EXPECT_EQ(req.landtype(), 1);
    EXPECT_EQ(req.landid(), 7);
    EXPECT_EQ(LandRegistry::CurrentLandId(1), 7);

    Steps().clear();
    // Keeps its own handle, because Exit clears the one in the context and the controller must
    // still be asked whether it was detached.
    auto controller = HomelandContext::Dispatcher;
    game->Exit();
    EXPECT_EQ(Steps(), (std::vector<std::string>{"Element.Shutdown", "Role.Shutdown", "Map.Shutdown",
                                                 "Summoned.Shutdown", "Exposure.Shutdown", "Bubble.Shutdown",
                                                 "Indicator.Shutdown",
                                                 "Canvas.Release"}));
    EXPECT_FALSE(controller->Attached());
    sent = SentEvents("report.");
    // The list still holds the enter report, so the leave report is the second one.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].route, "report.leave.main.scene");
    EXPECT_TRUE(sent[1].body.empty());
    EXPECT_EQ(saves, 1);
    // The left scene's services read as none.
    EXPECT_EQ(HomelandContext::GameAs<CoreGame>(), nullptr);
    EXPECT_EQ(HomelandContext::Dispatcher, nullptr);
    // Compared with the land that was left and not with null. The map data is likewise still there
    // to be read after Exit, only empty.
    EXPECT_NE(HomelandContext::LandDetail, game->Land());
    EXPECT_EQ(HomelandContext::MapData->Elements().Count(), 0);
    EXPECT_EQ(HomelandContext::MapData->Tiles().Count(), 0);
}

// A land's costs are checked against the player's item storages: entering takes them from the
// record when nothing set them since it came; a set made already is kept.
TEST_F(SceneTest, EnteringTakesThePlayersStoragesFromTheRecordUnlessSetAlready) {
    // An empty set stands for storages that nobody has set yet.
    ItemStorageSet::Player() = ItemStorageSet();
    auto& user = GameData::User();
    ASSERT_TRUE(user.baseData);
    game->Enter();
    // The cast is needed to compare like with like: Base points to the storage interface, whose
    // address within the record may differ from that of the record itself.
    EXPECT_EQ(ItemStorageSet::Player().Base.get(), static_cast<::Core::Model::Base::IItemStorage*>(user.baseData.get()));
    // The first scene has to end here, as a second Enter on a running scene is ignored.
    game->Exit();

    ItemStorageSet own;
    own.Base = std::make_shared<::Core::Model::Base::BaseData>();
    ItemStorageSet::Player() = own;
    game->Enter();
    EXPECT_EQ(ItemStorageSet::Player().Base, own.Base);
    game->Exit();
    ItemStorageSet::Player() = ItemStorageSet();
}

// Looks at each thing a repeated Enter could double: the manager steps, the enter report and the
// save hook. The hook count must be back at 0 after Exit, which a second hook would prevent.
TEST_F(SceneTest, ASecondEnterIsIgnoredWithAWarning) {
    game->Enter();
    // Created after the first Enter, so the one warning counted belongs to the second.
    engine::LogCapture logs;
    Steps().clear();
    game->Enter();
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(SentEvents("report.").size(), 1u);
    EXPECT_EQ(LocalUserDataStore::BeforeSaveCount(), 1u);
    game->Exit();
    EXPECT_EQ(LocalUserDataStore::BeforeSaveCount(), 0u);
}

TEST_F(SceneTest, ReleasingMovementSendsOneBatchOnlyWithPendingOperations) {
    game->Enter();
    // A full press and release with nothing pending, which must not send an empty batch.
    stick->DriverPress({0, 1});
    stick->DriverRelease();
    EXPECT_TRUE(SentEvents("element.").empty());
    request::ElementOperateReq a, b;
    a.set_behavior(public_::ElementOperateCropUpdate);
    a.set_landid(7);
    b.set_behavior(public_::ElementOperateCropUpdate);
    b.set_landid(7);
    b.set_operatefromid(3);  // another actor: a second entry
    HomelandContext::Dispatcher->Batcher().Add(a, {});
    HomelandContext::Dispatcher->Batcher().Add(b, {});
    stick->DriverPress({1, 0});
    stick->DriverRelease();
    auto sent = SentEvents("element.");
    // Two pending operations, one message: the release sends them together.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].route, "element.operate.batch.v2");
    request::ElementOperateBatchReq batch;
    ASSERT_TRUE(batch.ParseFromString(sent[0].body));
    EXPECT_EQ(batch.batchlist_size(), 2);
    game->Exit();
    // Unbound: releasing after the scene sends nothing more.
    stick->DriverPress({1, 0});
    stick->DriverRelease();
    EXPECT_EQ(SentEvents("element.").size(), 1u);
}

TEST_F(SceneTest, PauseSavesTheLandsLocalDataOnlyForThePlayersOwnLand) {
    auto local = std::make_shared<homeland_model::LandDetailLocalData>();
    // Set before Enter so that the entered land carries this local data.
    game->fill = [local](LandDetail& l) { l.LocalData = local; };
    game->Enter();
    LocalUserDataStore::Save();  // what a pause does
    auto& pool = LandRegistry::LocalLandPool()->detailMap;
    ASSERT_EQ(pool.Count(), 1);
    // Filed under the land's id, as the very object the land holds and not a copy of it.
    EXPECT_EQ(pool.Item(7), local);
    // Emptied so that a count of 0 after the next save proves that nothing was written for a land
    // owned by "9".
    pool.Clear();
    game->SetLandOwnerId("9");
    LocalUserDataStore::Save();
    EXPECT_EQ(pool.Count(), 0);
    game->Exit();
    EXPECT_EQ(pool.Count(), 0);
}

TEST_F(SceneTest, AnswersReachTheManagersInOrderThenEventAfterOperateAndOtherLandsAreSkipped) {
    game->Enter();
    Steps().clear();
    // Logs into the same list as the managers, so one comparison covers their order and that this
    // event comes after them.
    bus->Subscribe<EventAfterOperate>(EventHandler<EventAfterOperate>([](const EventAfterOperate& e) {
        Steps().push_back(e.Resp ? "After" : "After(null)");
    }));
    response::ElementOperateResp resp;
    resp.set_landid(7);
    bus->Publish(ElementOperatedEvent{&resp});
    EXPECT_EQ(Steps(), (std::vector<std::string>{"Map.Resp", "Element.Resp", "Role.Resp", "After"}));
    Steps().clear();
    // The scene is on land 7. An answer for land 8 must reach no manager and must not raise the
    // closing event either.
    resp.set_landid(8);
    game->HandleOperateResp(resp);
    EXPECT_TRUE(Steps().empty());
    game->Exit();
    Steps().clear();
    // Back to the scene's own land, so that only the Exit can explain the silence.
    resp.set_landid(7);
    bus->Publish(ElementOperatedEvent{&resp});
    EXPECT_TRUE(Steps().empty());
}

// An operation's output that holds an activity's scoring resource announces that activity's
// score: at once for most, for the photo activity when its queue runs; a left scene announces nothing.
TEST_F(SceneTest, AnOperationsOutputAnnouncesTheActivitiesItScores) {
    using Core::Model::Activity::ActivityType;
    ActivityConfigHandler::SetTables(
        protocol::LoadDocument<Core::Model::Activity::ActivityCfgBundle>("common_activity_config", activity_test::kConfig),
        protocol::LoadDocument<Core::Model::Activity::ActivityDetailCfgBundle>("activity_detail_config", activity_test::kDetail));
    // Separate from the scene's bus: outputs come in on that one, and score announcements go out
    // on this one.
    EventBus activityBus;
    ActivityEvents::SetBus(&activityBus);
    ActivityMgr::BindData(nullptr);
    ActivityMgr::HandleActivityCenterDataSync(activity_test::Message({activity_test::Entry("bell4", 1, 4), activity_test::Entry("feather6", 1, 6)}));
    ActivityOutputAnim* feather = nullptr;
    ASSERT_TRUE(ActivityOutputAnimUtil::TryGetAnim(ActivityType::FeatherShot, feather));
    // The queue is not owned by this test, so it is emptied first to make the counts below its
    // own.
    feather->ClearAll();
    std::vector<ActivityType> published;
    activityBus.Subscribe<DynamicOutputChange>(
        EventHandler<DynamicOutputChange>([&published](const DynamicOutputChange& e) { published.push_back(e.ActivityType); }));

    game->Enter();
    google::protobuf::Map<int32_t, int64_t> output;
    output[41] = 2;
    output[61] = 5;
    output[999] = 1;
    // Three items give one announcement at once and one queued entry; the feather score is
    // published only when ExecuteAll runs the queue.
    bus->Publish(LocalOutputEvent{&output});
    EXPECT_EQ(published, std::vector<ActivityType>{ActivityType::BellRoundup});
    EXPECT_EQ(feather->Count(), 1u);
    feather->ExecuteAll();
    EXPECT_EQ(published, (std::vector<ActivityType>{ActivityType::BellRoundup, ActivityType::FeatherShot}));
    game->Exit();
    bus->Publish(LocalOutputEvent{&output});
    EXPECT_EQ(published.size(), 2u);
    // ExecuteAll had emptied the queue, so an entry here could only come from the output published
    // after Exit.
    EXPECT_EQ(feather->Count(), 0u);

    // The bus is a local registered by address, so it is taken out before it goes out of scope.
    ActivityEvents::SetBus(nullptr);
    ActivityMgr::BindData(nullptr);
    ActivityConfigHandler::SetTables(nullptr, nullptr);
}

TEST_F(SceneTest, MissingJoystickOnlyWarns) {
    // Removed before Enter, which has to carry on with a warning. Exit must then manage without a
    // joystick to unbind from.
    engine::DestroyImmediate(stick->GetGameObject());
    engine::LogCapture logs;
    game->Enter();
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "Movement"));
    game->Exit();
}

}  // namespace
