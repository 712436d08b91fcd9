// The merge of activity messages into the records, its events and red dots, and the rules.
#include "tests/game/activities/ActivityFixture.h"
#include "tests/game/BoxTable.h"
#include "game/app/ConfigTables.h"
#include "game/homeland/AccountLevelLookup.h"
#include "game/items/ItemStorageAccess.h"
#include "game/items/ItemStorageSet.h"
#include "model/Item.h"
#include "model/SocialMail.h"

namespace activity_test {
namespace {

using Core::Model::Activity::ActivityType;

// The second argument of Entry is the period id. The first message creates the record and counts
// as a season update, a second one with the same period does not, and the step from period 1 to 2
// does again.
TEST_F(ActivityTest, SeasonUpdateFollowsThePeriod) {
    auto& changes = Record<ActivityChange>();
    ActivityMgr::HandleActivityCenterDataSync(Message({Entry("task1", 1).Task(1, 5, 0)}));
    // This entry carries no task, yet the stored task 1 must survive it: within one period a merge
    // leaves out nothing that the message fails to mention.
    ActivityMgr::HandleActivityCenterDataChange(Message({Entry("task1", 1)}));
    ASSERT_EQ(ActivityMgr::GetActivityDataById("task1")->TaskDict.Count(), 1);
    ActivityMgr::HandleActivityCenterDataChange(Message({Entry("task1", 2)}));

    ASSERT_EQ(changes.size(), 3u);
    EXPECT_TRUE(changes[0].SeasonUpdate);
    EXPECT_FALSE(changes[1].SeasonUpdate);
    EXPECT_TRUE(changes[2].SeasonUpdate);
    // The entry for period 2 brought no tasks, so a count of 0 shows that the change of period
    // itself emptied the dictionary.
    EXPECT_EQ(ActivityMgr::GetActivityDataById("task1")->TaskDict.Count(), 0);
}

TEST_F(ActivityTest, TaskEventsInOrderAndOnlyOnChange) {
    // Both handlers write into one list, because two separate lists could not show that progress
    // is published before the claim.
    std::vector<std::string> order;
    bus.Subscribe<TaskProgChange>(EventHandler<TaskProgChange>([&](const TaskProgChange& e) {
        order.push_back("prog " + std::to_string(e.Before) + "->" + std::to_string(e.Now));
    }));
    bus.Subscribe<TaskRewardProgChange>(EventHandler<TaskRewardProgChange>([&](const TaskRewardProgChange& e) {
        order.push_back("claim " + std::to_string(e.Before) + "->" + std::to_string(e.Now));
    }));
    ActivityMgr::HandleActivityCenterDataSync(Message({Entry("task1").Task(1, 5, 0, 3)}));
    EXPECT_TRUE(order.empty());  // a new task publishes nothing
    ActivityMgr::HandleActivityCenterDataChange(Message({Entry("task1").Task(1, 25, 1, 2)}));
    EXPECT_EQ(order, (std::vector<std::string>{"prog 5->25", "claim 0->1"}));
    // The pointer is taken here and read again after the next message. The last check therefore
    // relies on the merge updating a task in place; a replaced task object would leave this
    // pointer on the old values.
    auto task = ActivityMgr::GetActivityDataById("task1")->TaskDict.At(1);
    EXPECT_EQ(task->StageInfo.size(), 2u);  // the message's stages, taken once for both changes

    order.clear();
    // Progress 25 and claim 1 are repeated with zero stages. If the merge took the stages
    // regardless of a change, the size below would fall from 2 to 0.
    ActivityMgr::HandleActivityCenterDataChange(Message({Entry("task1").Task(1, 25, 1, 0)}));
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(task->StageInfo.size(), 2u);  // unchanged values leave the stages
}

TEST_F(ActivityTest, ClaimableCountsAndRedDot) {
    // Stages 10, 20, 30 at 25 with one claimed: 1; stages 5, 10 at 10: 2; a waiting room reward: 1.
    ActivityMgr::HandleActivityCenterDataSync(Message({Entry("task1").Task(1, 25, 1).Task(2, 10, 0).Room(0, 3)}));
    auto record = ActivityMgr::GetActivityDataById("task1");
    EXPECT_EQ(record->TaskDict.At(1)->ClaimableCount.Value(), 1);
    EXPECT_EQ(record->TaskDict.At(2)->ClaimableCount.Value(), 2);
    // The dot is the sum over tasks and room: 1 from task 1 (10 and 20 reached, one claimed), 2
    // from task 2, and 1 for the room reward.
    EXPECT_EQ(RedDotService::Instance().GetCount(PhoneRedDotPath(9)), 4);

    // A rule-generated task (100, 160, 230, 310) at 240: three reached.
    ActivityMgr::HandleActivityCenterDataChange(Message({Entry("task1").Task(3, 240, 0)}));
    // 240 reaches 100, 160 and 230 but not 310, and nothing is claimed, so 3 remain.
    EXPECT_EQ(record->TaskDict.At(3)->ClaimableCount.Value(), 3);

    // A new period clears the dot before the new data counts.
    ActivityMgr::HandleActivityCenterDataChange(Message({Entry("task1", 2)}));
    EXPECT_EQ(RedDotService::Instance().GetCount(PhoneRedDotPath(9)), 1);  // only the room reward is left
}

TEST_F(ActivityTest, DroppedAndBadMessages) {
    auto& changes = Record<ActivityChange>();
    // The capture is created before the bad messages are handled, so that the error logged for the
    // truncated one is still there to be checked.
    engine::LogCapture log;
    ActivityMgr::HandleActivityCenterDataSync(Message({}));
    // Unknown id, and a configured type without a handler (9).
    ActivityMgr::HandleActivityCenterDataSync(Message({Entry("ghost"), Entry("nine")}));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(ActivityMgr::Data().ActDataDict.Count(), 0);

    ActivityMgr::HandleActivityCenterDataSync(Message({Entry("task1").Task(1, 25, 1)}));
    // Period 9, progress 30 and claim 3 all differ from the stored 1, 25 and 1, so even a partial
    // merge of the cut message would show in the checks below.
    const std::string good = Bytes({Entry("task1", 9).Task(1, 30, 3)});
    ws_proto::GeneralMsgData truncated;
    truncated.set_data(good.substr(0, good.size() - 3));
    ActivityMgr::HandleActivityCenterDataChange(truncated);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "activity center: undecodable message"));
    auto record = ActivityMgr::GetActivityDataById("task1");
    EXPECT_EQ(record->BasicData->Pid.Value(), 1);
    EXPECT_EQ(record->TaskDict.At(1)->CurProg.Value(), 25);
    // The single change comes from the valid message; the undecodable one must publish nothing as
    // well as store nothing.
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(ActivityTest, HandlerChosenByConfiguredType) {
    auto& changes = Record<ActivityChange>();
    // The message claims type 4, the configuration says 1: the red-dot handler runs.
    ActivityMgr::HandleActivityCenterDataSync(Message({Entry("task1", 1, 4).Task(2, 10, 0)}));
    // Task 2 at progress 10 has reached its stages 5 and 10, hence 2. A dot at this path proves
    // which handler ran, since the message's own type would have chosen another.
    EXPECT_EQ(RedDotService::Instance().GetCount(PhoneRedDotPath(9)), 2);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].Type, static_cast<ActivityType>(4));  // the record keeps the message's type
}

// The client's "player_lv" is the account level of the player's experience, 0 when negative or
// when no level holds it; the condition ">= 10" of task1 follows it.
TEST_F(ActivityTest, ThePlayersLevelIsTheAccountLevelOfTheExperience) {
    UnlockConditionTables::SetValueGetters(clientGetters);
    // The player's storage is shared state, so it is kept here, replaced by an empty one for the
    // experience counts, and put back at the end.
    const auto base = ItemStorageSet::Player().Base;
    ItemStorageSet::Player().Base = std::make_shared<::Core::Model::Base::BaseData>();
    // This lambda hides the variable of the same name that UnlockAndEntrance sets; here the level
    // comes from the experience and not from that variable.
    auto level = [](int32_t lv, int32_t start, int32_t end) {
        auto c = std::make_shared<Core::Model::Account::AccountLevelCfg>();
        c->lv = lv;
        c->start = start;
        c->end = end;
        return c;
    };
    ConfigTables::Account = std::make_shared<Core::Model::Account::AccountCfgBundle>();
    ConfigTables::Account->accountLevelCfg.emplace();
    // The bands are -2 for 0 to 100, 9 for 100 to 200, 10 for 200 to 300, and 11 from 300 with -1
    // as an open end. Experience 50 falls in the negative level and reads as 0, while 5000 still
    // finds level 11.
    for (auto l : {level(-2, 0, 100), level(9, 100, 200), level(10, 200, 300), level(11, 300, -1)})
        ConfigTables::Account->accountLevelCfg->push_back(l);
    ActivityMgr::HandleActivityCenterDataSync(Message({Entry("task1").Times(1000, 0)}));
    const auto* playerLevel = UnlockConditionTables::ValueGetters().Find("player_lv");
    ASSERT_NE(playerLevel, nullptr);
    struct Case {
        int64_t exp;
        int64_t level;
        bool unlocked;
    };
    for (const Case& c : {Case{50, 0, false}, Case{150, 9, false}, Case{250, 10, true}, Case{5000, 11, true}}) {
        ItemStorageAccess::SetCount(AccountLevelLookup::ExpItemKey, c.exp);
        EXPECT_EQ((*playerLevel)(0), c.level) << c.exp;
        // The unlock check must agree with the getter at each step: 9 fails the condition, 10 and
        // 11 pass.
        EXPECT_EQ(ActivityHandler::IsActivityUnlock("task1"), c.unlocked) << c.exp;
    }
    ItemStorageSet::Player().Base = base;
    ConfigTables::Reset();
}

TEST_F(ActivityTest, UnlockAndEntrance) {
    ActivityMgr::HandleActivityCenterDataSync(Message({Entry("task1").Times(1000, 0), Entry("bell4").Times(1000, 4000).Room(2)}));
    struct Case {
        int32_t level;
        bool unlocked;
    };
    for (const Case& c : {Case{9, false}, Case{10, true}, Case{-3, false}}) {
        level = c.level;
        EXPECT_EQ(ActivityHandler::IsActivityUnlock("task1"), c.unlocked) << c.level;
    }
    EXPECT_FALSE(ActivityHandler::IsActivityUnlock("ghost"));
    level = 10;
    auto task = ActivityMgr::GetActivityDataById("task1");
    EXPECT_EQ(ActivityHandler::CalActivityEntranceState(*task), ActivityEntranceState::Open);  // end 0: no end
    auto bell = ActivityMgr::GetActivityDataById("bell4");
    EXPECT_EQ(ActivityHandler::CalActivityEntranceState(*bell), ActivityEntranceState::Close);  // ended at 4000
    // A claim period other than 0 means that a room reward waits, and this keeps the entrance open
    // although the activity ended at 4000.
    bell->RoomData->ClaimPid.SetValue(3);
    EXPECT_EQ(ActivityHandler::CalActivityEntranceState(*bell), ActivityEntranceState::Open);   // a reward waits
    // Without room data there can be no reward, so the ended activity closes again; both calls
    // below must cope with the null pointer.
    bell->RoomData = nullptr;
    EXPECT_EQ(ActivityHandler::CalActivityEntranceState(*bell), ActivityEntranceState::Close);
    EXPECT_FALSE(ActivityHandler::IsReward(*bell));

    // A LadybugBlitz record is rewarded only when finished.
    auto& b = *task->BasicData;
    b.TemplateType = 2;
    // The entry of task1 had no room part, so this line relies on the record owning a room object
    // anyway. Claim period 5 would be enough for the bell type above, but not for type 2.
    task->RoomData->ClaimPid.SetValue(5);
    EXPECT_FALSE(ActivityHandler::IsReward(*task));
    task->RoomData->ActivityRoomState = public_::RoomState_Finish;
    EXPECT_TRUE(ActivityHandler::IsReward(*task));
}

TEST_F(ActivityTest, RecordOfTemplatePrefersAnOpenOne) {
    // The first bell activity has ended; the server started a second one of the same template.
    ActivityMgr::HandleActivityCenterDataSync(Message({Entry("bell4").Times(1000, 4000), Entry("bell4b").Times(4000, 9000)}));
    // The template type is written straight into both records, so the lookup by template has two
    // candidates whatever the messages said.
    for (auto& [id, r] : ActivityMgr::Data().ActDataDict) r->BasicData->TemplateType = 4;
    EXPECT_EQ(ActivityMgr::GetActivityDataByTemple(4)->BasicData->ActId, "bell4b");  // the open one
    // 20000 lies past both ends, 4000 and 9000, which forces the fallback to the first record
    // added.
    now = 20000;
    EXPECT_EQ(ActivityMgr::GetActivityDataByTemple(4)->BasicData->ActId, "bell4");   // none open: the first added
    EXPECT_EQ(ActivityMgr::GetActivityDataByTemple(12), nullptr);
}

TEST_F(ActivityTest, SingleItemsExpandFixedBoxes) {
    // The box is found by item key, which the count does not affect, so Coin(9) below matches it.
    // Its contents include the same coin again, so the expansion must stop after one level.
    const ScopedBoxTable boxes({{protocol::ItemKeyOf(Coin(1)), {Coin(1), Coin(2)}, 1}});
    public_::Item other;
    other.set_id(3);
    other.set_type(4);
    const std::vector<public_::Item> items{other, Coin(9)};
    const auto all = ActivityHandler::GetAllSingleItems(items);
    // One plain item plus the two contents make 3. The 9 is not multiplied in: the last item keeps
    // its count of 2.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].id(), 3);
    EXPECT_EQ(all[2].count(), 2);
    // The expansion returns a new list and must leave the caller's items alone.
    EXPECT_EQ(items.size(), 2u);
}

}  // namespace
}  // namespace activity_test
