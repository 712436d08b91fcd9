// The client's pass records and claim requests against the sandbox's activity rules.
#include "game/app/PushRouter.h"
#include "game/activities/ActivityBpUtils.h"
#include "sandbox/game/ActivityScenario.h"
#include "tests/game/activities/ActivityFixture.h"

namespace activity_test {
namespace {

using sandbox::game::ActivityScenario;

// Drives the client's activity code and a sandbox server in one process, with no connection
// between them. Server messages go through Deliver into the push router and on to the client's
// records. Claims travel the other way: the client queues a request, and ToServer hands its bytes
// to the server under an operation text chosen by the test. Replies reach the client only if a
// test delivers them, so a test can hold one back to play a refusal or a lost answer.
const char* kScenarioConfig = R"({"activityList": [
  {"baseConfig": {"templateType": 1, "actId": "task1"},
   "taskInfo": {"allTaskMap": {"1": {"id": 1, "stageRwd": [{"prog": 10}, {"prog": 20}, {"prog": 30}]}}}},
  {"baseConfig": {"templateType": 4, "actId": "bell4"}},
  {"baseConfig": {"templateType": 6, "actId": "feather6"}},
  {"baseConfig": {"templateType": 7, "actId": "bp7", "rwdSource": "bp_src"}}]})";

class ScenarioTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        // The tables go in before the first sync is delivered, so the records are filled with this
        // config in place. The detail bundle stays empty.
        ActivityConfigHandler::SetTables(
            protocol::LoadDocument<Core::Model::Activity::ActivityCfgBundle>("common_activity_config", kScenarioConfig),
            std::make_shared<Core::Model::Activity::ActivityDetailCfgBundle>());
        Deliver({server.SyncPush()});
    }

    // The server's messages through the push router (activity pushes into the manager); claim
    // replies are also kept for the test.
    void Deliver(const std::vector<ws_proto::GeneralMsgData>& messages) {
        for (const auto& m : messages) {
            router.Dispatch(m);
            if (m.event() == "game.activity.claim") replies.push_back(m);
        }
    }
    // Sends the last queued request to the server under an operation text.
    std::vector<ws_proto::GeneralMsgData> ToServer(const std::string& operation) {
        // A claim must have been queued first, since back() needs a non-empty list. The request
        // stays in the list, so a second call without a new claim sends the same bytes again.
        EXPECT_FALSE(sent.empty());
        return server.Claim(operation, sent.back().sendmsgreq().data());
    }
    int32_t PaidStatus(int stage) {
        // Stages count from 1 but stageinfo from 0, so stage 3 reads index 2. The values met here
        // are 0 locked, 1 claimable and 2 claimed.
        return ActivityBpUtils::GetLocalPayTaskData("bp7")->paidDetail.stageinfo(stage - 1).status();
    }

    PushRouter router;
    ActivityScenario server;
    std::vector<ws_proto::GeneralMsgData> replies;
};

TEST_F(ScenarioTest, SyncAfterLoginFillsTheRecords) {
    EXPECT_EQ(ActivityMgr::Data().ActDataDict.Count(), 4);
    EXPECT_EQ(ActivityBpUtils::GetLocalPayTaskData("bp7")->freeDetail.stageinfo_size(), 10);
    EXPECT_EQ(ActivityBpUtils::GetBpLevel("bp7"), 0);
    // Taken before the push, so that the change it raises is counted.
    auto& progress = Record<TaskProgChange>();
    Deliver({server.AddTaskProgress(1, 25)});
    ASSERT_EQ(progress.size(), 1u);
    // Progress 25 passes the stages at 10 and 20 but not the one at 30, hence 2.
    EXPECT_EQ(ActivityMgr::GetActivityDataById("task1")->TaskDict.At(1)->ClaimableCount.Value(), 2);
}

TEST_F(ScenarioTest, PaidClaimNeedsThePurchaseAndIsGrantedOnce) {
    Deliver({server.AddPassExp(350)});
    EXPECT_EQ(ActivityBpUtils::GetBpLevel("bp7"), 3);
    EXPECT_EQ(PaidStatus(3), 0);  // not bought: locked on the server

    ActivityBpUtils::ArenaBpClaimReq("bp7", 1, BpRewardTrack::Advance, 3);
    // Not delivered to the client, so this refusal never enters replies.
    const auto refused = ToServer("u_1_1");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].errcode(), ActivityScenario::kErrNotClaimable);
    EXPECT_EQ(server.ItemCount(101), 0);

    Deliver(server.PurchaseVerified(ActivityScenario::kPassGoodsId));
    EXPECT_TRUE(ActivityBpUtils::IsBuy("bp7"));
    EXPECT_EQ(PaidStatus(3), 1);
    EXPECT_TRUE(server.PurchaseVerified(ActivityScenario::kPassGoodsId).empty());  // bought once

    // Two quick taps: two requests, one grant.
    ActivityBpUtils::ArenaBpClaimReq("bp7", 1, BpRewardTrack::Advance, 3);
    Deliver(ToServer("u_1_2"));
    ActivityBpUtils::ArenaBpClaimReq("bp7", 1, BpRewardTrack::Advance, 3);
    // A fresh operation text makes this a new request, refused because the stage is already
    // claimed and not as a resend.
    const auto second = ToServer("u_1_3");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0].errcode(), 0);
    // Just the reply to u_1_2 went through Deliver; both refusals were held back.
    ASSERT_EQ(replies.size(), 1u);
    response::ActivityClaimResp resp;
    ASSERT_TRUE(resp.ParseFromString(replies[0].data()));
    EXPECT_EQ(resp.rewards(0).count(), 300);
    EXPECT_EQ(server.GrantCount(), 1);
    EXPECT_EQ(PaidStatus(3), 2);
    EXPECT_EQ(server.ItemCount(101), 300);
}

TEST_F(ScenarioTest, ResentOperationIsActedOnOnce) {
    Deliver({server.AddPassExp(200)});
    ActivityBpUtils::ArenaBpClaimReq("bp7", 1, BpRewardTrack::Normal, 2);
    const auto lost = ToServer("u_5_9");  // applied; the reply never arrived
    // One grant answers with the bag record, the claim reply and the pass change.
    ASSERT_EQ(lost.size(), 3u);
    EXPECT_TRUE(ToServer("u_5_9").empty());  // the same operation again: nothing more
    EXPECT_EQ(server.GrantCount(), 1);
    EXPECT_EQ(server.ItemCount(101), 20);
    Deliver({server.SyncPush()});  // the sync after reconnecting shows the server's state
    // Index 1 is tier 2. The client learns of the claim from this sync alone, as the three
    // messages above were never delivered.
    EXPECT_EQ(ActivityBpUtils::GetLocalPayTaskData("bp7")->freeDetail.stageinfo(1).status(), 2);
}

TEST_F(ScenarioTest, SettleGivesTheServersScore) {
    request::GameplayCommonSettle settle;
    for (const auto& [rank, score] : std::vector<std::pair<int32_t, int64_t>>{{3, 40}, {-4, 0}, {99, 5}}) {
        settle.set_rank(rank);
        // The rank makes each operation text distinct: s3, s-4, s99.
        const auto out = server.Settle("s" + std::to_string(rank), settle.SerializeAsString());
        ASSERT_EQ(out.size(), 1u);
        response::GameplayCommonSettleResp resp;
        ASSERT_TRUE(resp.ParseFromString(out[0].data()));
        EXPECT_EQ(resp.score(), score) << rank;
    }
    // Both bytes have the varint continuation bit set, so the field tag never ends and parsing
    // fails.
    EXPECT_EQ(server.Settle("bad", "\xff\xff").at(0).errcode(), ActivityScenario::kErrBadRequest);
}

}  // namespace
}  // namespace activity_test
