#include <gtest/gtest.h>

#include "SurvivalTestSupport.h"
#include "foundation/eventbus/EventRecords.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"

using namespace survivaltest;

namespace {

TEST_F(SceneTest, EnterStartsTheManagersInOrderAndExitStopsThemInTheirOwnOrder) {
    game->Enter();
    EXPECT_EQ(Steps(), (std::vector<std::string>{"MapCreator.Build", "Map.Init", "Element.Init", "Map.BuildNavigation",
                                                 "Env.Init", "Role.Init", "Summoned.Init", "Exposure.Init",
                                                 "Bubble.Init", "Indicator.Init", "Canvas.Init"}));
    EXPECT_EQ(HomelandContext::GameAs<CoreGame>(), game);
    EXPECT_EQ(HomelandContext::LandDetail.get(), game->Land().get());
    EXPECT_EQ(HomelandContext::CanvasAs<CoreGameCanvas>(), game->gameCanvas);
    EXPECT_EQ(game->LandOwnerId(), "5");
    EXPECT_EQ(HomelandContext::Logic->calls, (std::vector<std::string>{"Init"}));
    EXPECT_EQ(HomelandContext::Dispatcher->calls, (std::vector<std::string>{"Init"}));
    auto& reg = LandRegistry::Instance();
    ASSERT_EQ(reg.sent.size(), 1u);
    EXPECT_EQ(reg.sent[0].route, "report.enter.main.scene");
    request::ReportEnterMainSceneReq req;
    ASSERT_TRUE(req.ParseFromString(reg.sent[0].body));
    EXPECT_EQ(req.landtype(), 1);
    EXPECT_EQ(req.landid(), 7);
    EXPECT_EQ(reg.current[1], 7);

    Steps().clear();
    auto controller = HomelandContext::Dispatcher;
    game->Exit();
    EXPECT_EQ(Steps(), (std::vector<std::string>{"Element.Shutdown", "Role.Shutdown", "Map.Shutdown",
                                                 "Summoned.Shutdown", "Exposure.Shutdown", "Indicator.Shutdown",
                                                 "Canvas.Release"}));
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"Init", "Flush", "Shutdown"}));
    ASSERT_EQ(reg.sent.size(), 2u);
    EXPECT_EQ(reg.sent[1].route, "report.leave.main.scene");
    EXPECT_TRUE(reg.sent[1].body.empty());
    EXPECT_EQ(saves, 1);
    // The left scene's services read as none.
    EXPECT_EQ(HomelandContext::GameAs<CoreGame>(), nullptr);
    EXPECT_EQ(HomelandContext::Dispatcher, nullptr);
    EXPECT_NE(HomelandContext::LandDetail, game->Land());
    EXPECT_EQ(HomelandContext::MapData->Elements().Count(), 0);
    EXPECT_EQ(HomelandContext::MapData->Tiles().Count(), 0);
}

TEST_F(SceneTest, ASecondEnterIsIgnoredWithAWarning) {
    game->Enter();
    engine::LogCapture logs;
    Steps().clear();
    game->Enter();
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(LandRegistry::Instance().sent.size(), 1u);
    EXPECT_EQ(LocalUserDataStore::BeforeSaveCount(), 1u);
    game->Exit();
    EXPECT_EQ(LocalUserDataStore::BeforeSaveCount(), 0u);
}

TEST_F(SceneTest, ReleasingMovementSendsOneBatchOnlyWithPendingOperations) {
    game->Enter();
    stick->DriverPress({0, 1});
    stick->DriverRelease();
    EXPECT_TRUE(ElementOperateDispatcher::sent.empty());
    request::ElementOperateReq a, b;
    a.set_landid(7);
    b.set_landid(7);
    HomelandContext::Dispatcher->Enqueue(a);
    HomelandContext::Dispatcher->Enqueue(b);
    stick->DriverPress({1, 0});
    stick->DriverRelease();
    ASSERT_EQ(ElementOperateDispatcher::sent.size(), 1u);
    EXPECT_EQ(ElementOperateDispatcher::sent[0].route, "element.operate.batch.v2");
    request::ElementOperateBatchReq batch;
    ASSERT_TRUE(batch.ParseFromString(ElementOperateDispatcher::sent[0].body));
    EXPECT_EQ(batch.batchlist_size(), 2);
    game->Exit();
    // Unbound: releasing after the scene sends nothing more.
    stick->DriverPress({1, 0});
    stick->DriverRelease();
    EXPECT_EQ(ElementOperateDispatcher::sent.size(), 1u);
}

TEST_F(SceneTest, PauseSavesTheLandsLocalDataOnlyForThePlayersOwnLand) {
    auto local = std::make_shared<homeland_model::LandDetailLocalData>();
    game->fill = [local](LandDetail& l) { l.LocalData = local; };
    game->Enter();
    LocalUserDataStore::Save();  // what a pause does
    auto& pool = LandRegistry::Instance().localLandPool.details;
    ASSERT_EQ(pool.size(), 1u);
    EXPECT_EQ(pool.at(7), local);
    pool.clear();
    game->SetLandOwnerId("9");
    LocalUserDataStore::Save();
    EXPECT_TRUE(pool.empty());
    game->Exit();
    EXPECT_TRUE(pool.empty());
}

TEST_F(SceneTest, AnswersReachTheManagersInOrderThenEventAfterOperateAndOtherLandsAreSkipped) {
    game->Enter();
    Steps().clear();
    bus->Subscribe<EventAfterOperate>(EventHandler<EventAfterOperate>([](const EventAfterOperate& e) {
        Steps().push_back(e.Resp ? "After" : "After(null)");
    }));
    response::ElementOperateResp resp;
    resp.set_landid(7);
    bus->Publish(ElementOperatedEvent{&resp});
    EXPECT_EQ(Steps(), (std::vector<std::string>{"Map.Resp", "Element.Resp", "Role.Resp", "After"}));
    Steps().clear();
    resp.set_landid(8);
    game->HandleOperateResp(resp);
    EXPECT_TRUE(Steps().empty());
    game->Exit();
    Steps().clear();
    resp.set_landid(7);
    bus->Publish(ElementOperatedEvent{&resp});
    EXPECT_TRUE(Steps().empty());
}

TEST_F(SceneTest, MissingJoystickOnlyWarns) {
    engine::DestroyImmediate(stick->GetGameObject());
    engine::LogCapture logs;
    game->Enter();
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "Movement"));
    game->Exit();
}

}  // namespace
