// The tasks app against the sandbox game server on 127.0.0.1: the server fills a task, the
// filled row's claim button sends the claim, the server grants the reached stages once into the
// player's bag record and pushes the claimed stage; a claim the server's progress does not reach
// is refused and grants nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/game/SandboxGameLink.h"

#include "engine/ui/Button.h"
#include "foundation/eventbus/EventBus.h"
#include "game/activities/ui/TaskInfoItemAdapterView.h"
#include "game/app/RedDotService.h"
#include "game/phone/PhoneService.h"
#include "game/activities/ui/ActiveTaskDialog.h"
#include "game/activities/ActivityConfigHandler.h"
#include "game/activities/ActivityEvents.h"
#include "game/activities/ActivityMgr.h"
#include "game/activities/ActivityMsgHandler.h"
#include "model/UserData.h"
#include "sandbox/game/ActivityScenario.h"
#include "sandbox/game/ActivityRoomRoad.h"
#include "sandbox/game/ActivityRoomScenario.h"
#include "sandbox/game/TasksRoad.h"
#include "game/activities/ActivitiesDialogConfig.h"
#include "game/activities/ui/ActivityRankDialog.h"
#include "game/activities/ui/ActivityRankInfoItem.h"
#include "proto/game/request.pb.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

using sandbox::TasksRoad;
using sandbox::game::ActivityScenario;

class TasksRoadTest : public ::testing::Test, protected SandboxGameLink {
protected:
    void SetUp() override {
        Open(9);
        ActivityConfigHandler::SetTables(nullptr, nullptr);
        ActivityMgr::BindData(nullptr);
        ActivityEvents::SetBus(&bus);
        RedDotService::Instance().Reset();
        PhoneService::Instance().Reset();
        ActivityMsgHandler::Sender = [this](ws_proto::Req r) { sender.Enqueue(std::move(r)); };
        activities.Serve(server, 9);
        rooms.Serve(server, 9, activities);
        ActivitiesDialogConfig::SetInstance(nullptr);
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        TasksRoad::Register();
        road = std::make_unique<TasksRoad>([this] { Frame(); }, [this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        TaskInfoItem::FlyReward = nullptr;  // a failed assertion leaves it holding a test's locals
        road.reset();
        DialogUtil::Destroy();
        ActivityMsgHandler::Sender = nullptr;
        Close();
        ActivityMgr::BindData(nullptr);
        ActivityEvents::SetBus(nullptr);
    }
    void LogIn() {
        Connect();
        ASSERT_TRUE(Pump([&] { return syncAll == 1 && ActivityMgr::Data().ActDataDict.Count() == 5; }));
    }
    std::string Printed() const {
        std::string all;
        for (const auto& l : lines) all += l + "\n";
        return all;
    }
    ActiveTaskDialog* Dialog() {
        for (DialogBase* d : DialogUtil::Stack())
            if (auto* t = dynamic_cast<ActiveTaskDialog*>(d)) return t;
        return nullptr;
    }

    EventBus bus;
    ActivityScenario activities;
    sandbox::game::ActivityRoomScenario rooms;
    std::unique_ptr<TasksRoad> road;
    std::vector<std::string> lines;
};

TEST_F(TasksRoadTest, FilledTaskIsClaimedOnceIntoTheBag) {
    LogIn();
    int flights = 0;
    TaskInfoItem::FlyReward = [&](engine::Vector3, const public_::Item&) { ++flights; };
    const auto report = road->Play(&server, &activities, 9);
    TaskInfoItem::FlyReward = nullptr;
    ASSERT_TRUE(report.ok) << report.error << "\n" << Printed();
    EXPECT_EQ(report.rows, 3);
    EXPECT_EQ(report.taskId, 1);
    EXPECT_EQ(report.request, "activity.claim {claimType 1, actId task1, pid 1, taskId 1, taskStage 3}");
    EXPECT_EQ(report.reply, "game.activity.claim claimType 1 rewards 1x30");
    EXPECT_EQ(report.coinsBefore, 0);
    EXPECT_EQ(report.coinsAfter, 30);  // stages 1..3: 5 + 10 + 15
    EXPECT_EQ(report.claimedStage, 3);
    EXPECT_EQ(flights, 1);             // the third stage's one item
    EXPECT_EQ(activities.TaskClaimed(1), 3);
    EXPECT_EQ(activities.GrantCount(), 1);
    const auto user = server.User(9);  // a copy: held while its item is read
    auto* held = user->baseData->items.Find(TasksRoad::kCoinKey);
    ASSERT_TRUE(held && *held);
    EXPECT_EQ((*held)->count, 30);
    EXPECT_NE(Printed().find("bag: coins 0 -> 30 (+30); task 1 claimed 3 of 3"), std::string::npos) << Printed();
}

TEST_F(TasksRoadTest, TwoQuickTapsGrantOnce) {
    LogIn();
    server.PushSequenced(9, activities.AddTaskProgress(2, 20));
    // Checked at each step, so a late record fails here instead of crashing.
    ASSERT_TRUE(Pump([] {
        auto record = ActivityMgr::GetActivityDataById("task1");
        auto* task = record ? record->TaskDict.Find(2) : nullptr;
        return task && *task && (*task)->CurProg.Value() == 20;
    }));
    ASSERT_TRUE(road->Open());
    ASSERT_TRUE(Dialog());
    auto* list = Dialog()->taskListView.Get();
    ASSERT_TRUE(list);
    TaskInfoItem* row = nullptr;
    ASSERT_TRUE(Pump([&] { return (row = list->VisibleRow(1)) != nullptr; }));
    ASSERT_EQ(row->Style(), TaskRowStyle::InProgress);  // 20 of 30: the claim waits for the last stage
    server.PushSequenced(9, activities.AddTaskProgress(2, 10));
    ASSERT_TRUE(Pump([&] { return row->Style() == TaskRowStyle::Claimable; }));
    int flights = 0;
    TaskInfoItem::FlyReward = [&](engine::Vector3, const public_::Item&) { ++flights; };
    row->claimButton->Click();
    row->claimButton->Click();
    ASSERT_TRUE(Pump([&] { return row->Style() == TaskRowStyle::Claimed && TasksRoad::Coins() == 30; }));
    Pump([] { return false; }, 0.3);
    TaskInfoItem::FlyReward = nullptr;
    EXPECT_EQ(activities.GrantCount(), 1);
    EXPECT_EQ(TasksRoad::Coins(), 30);
    EXPECT_EQ(flights, 1);
}

// The client's claim of a stage the server's progress does not reach is refused with the error
// code, grants nothing, and the server's task stays claimable.
TEST_F(TasksRoadTest, StageBeyondTheServersProgressIsRefused) {
    LogIn();
    std::vector<ws_proto::GeneralMsgData> replies;
    router.Subscribe("game.activity.claim", [&](const ws_proto::GeneralMsgData& m) { replies.push_back(m); });
    server.PushSequenced(9, activities.AddTaskProgress(3, 10));
    auto record = ActivityMgr::GetActivityDataById("task1");
    ASSERT_TRUE(Pump([&] { return record->TaskDict.Find(3)->get()->CurProg.Value() == 10; }));
    auto& task = **record->TaskDict.Find(3);
    struct Case {
        int32_t stage;
    };
    for (const Case& c : {Case{2}, Case{0}, Case{4}}) ActivityMsgHandler::ActivityClaimTaskReq(*record->BasicData, task, c.stage);
    ASSERT_TRUE(Pump([&] { return replies.size() == 3; }));
    for (const auto& r : replies) EXPECT_EQ(r.errcode(), ActivityScenario::kErrNotClaimable);
    EXPECT_EQ(activities.GrantCount(), 0);
    EXPECT_EQ(TasksRoad::Coins(), 0);
    EXPECT_EQ(task.ClaimStage.Value(), 0);

    ActivityMsgHandler::ActivityClaimTaskReq(*record->BasicData, task, 1);  // still claimable
    ASSERT_TRUE(Pump([&] { return replies.size() == 4 && TasksRoad::Coins() == 5 && task.ClaimStage.Value() == 1; }));
    EXPECT_EQ(replies[3].errcode(), 0);
}

// The room activities: a join answered by the room's sync, the rank dialog's page of 30, and
// after the period the waiting reward claimed once with the period the activity's kind names.
TEST_F(TasksRoadTest, RoomJoinRankPageAndClaimOncePerPeriod) {
    LogIn();
    struct Case {
        const char* act;
        const char* join;
        const char* claim;
    };
    const Case cases[] = {
        {"ladybug2", "activity.join {actId ladybug2, templateType 2}", "activity.claim {claimType 2, actId ladybug2, pid 1}"},
        {"bell4", "activity.join {actId bell4, templateType 4}", "activity.claim {claimType 2, actId bell4, pid 1}"},
    };
    sandbox::ActivityRoomRoad room([this] { Frame(); }, [this](const std::string& l) { lines.push_back(l); });
    int64_t coins = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.act);
        const auto r = room.Play(c.act, &server, &rooms, 9);
        ASSERT_TRUE(r.ok) << r.error << "\n" << Printed();
        EXPECT_EQ(r.join, c.join);
        EXPECT_EQ(r.state, static_cast<int32_t>(public_::RoomState_Join));
        EXPECT_EQ(r.rank, 30);
        EXPECT_EQ(r.rows, 30);
        EXPECT_EQ(r.page, "30 row(s): #1 Rival1 980, #2 Rival2 960, #3 Rival3 940, ...; own #30 Player");
        EXPECT_EQ(r.claim, c.claim);
        EXPECT_EQ(r.coinsAfter - r.coinsBefore, 50);  // rank 30's band
        coins += 50;
    }
    EXPECT_EQ(rooms.Grants(), 2);

    // The same period again is refused and grants nothing.
    std::vector<ws_proto::GeneralMsgData> replies;
    router.Subscribe("game.activity.claim", [&](const ws_proto::GeneralMsgData& m) { replies.push_back(m); });
    Pump([] { return false; }, 0.1);  // a late answer of the road's own claim is not this one's
    replies.clear();
    ActivityMsgHandler::ActivityClaimRoomReq("bell4", 1);
    ASSERT_TRUE(Pump([&] { return replies.size() == 1; }));
    EXPECT_EQ(replies[0].errcode(), sandbox::game::ActivityRoomScenario::kErrNotClaimable);
    Pump([] { return false; }, 0.1);
    EXPECT_EQ(rooms.Grants(), 2);
    EXPECT_EQ(TasksRoad::Coins(), coins);
}

}  // namespace
