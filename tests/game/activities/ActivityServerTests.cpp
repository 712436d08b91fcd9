// The battle pass over the real connection: the sandbox game server's activity sync after login
// reaches the records through the push router, a claim from code goes through the request queue,
// and the grant comes back as the player's bag record, the claim reply and the pass change.
#include <gtest/gtest.h>

#include <map>

#include "game/activities/ActivityBpUtils.h"
#include "game/activities/ActivityMsgHandler.h"
#include "proto/game/response.pb.h"
#include "tests/game/activities/ActivityServerFixture.h"

namespace {

using sandbox::game::ActivityScenario;

class ActivityServerTest : public ActivityServerFixture {
protected:
    void SetUp() override {
        ActivityServerFixture::SetUp();
        router.Subscribe("game.activity.claim", [this](const ws_proto::GeneralMsgData& m) { replies.push_back(m); });
        ActivityMsgHandler::Sender = [this](ws_proto::Req r) { sender.Enqueue(std::move(r)); };
    }
    void TearDown() override {
        ActivityMsgHandler::Sender = nullptr;
        ActivityServerFixture::TearDown();
    }
    int32_t FreeStatus(int tier) {
        auto pay = ActivityBpUtils::GetLocalPayTaskData(ActivityScenario::kPassId);
        return pay ? pay->freeDetail.stageinfo(tier - 1).status() : -1;
    }

    std::vector<ws_proto::GeneralMsgData> replies;
};

TEST_F(ActivityServerTest, PassClaimFromCodeIsGrantedIntoTheBagRecordOnce) {
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll == 1 && ActivityMgr::Data().ActDataDict.Count() == 4; }));
    EXPECT_EQ(ActivityBpUtils::GetBpLevel(ActivityScenario::kPassId), 0);
    EXPECT_FALSE(ActivityBpUtils::ClaimFirstClaimable(ActivityScenario::kPassId));  // nothing reached

    server.PushSequenced(123, activities.AddPassExp(250));
    ASSERT_TRUE(Pump([&] { return ActivityBpUtils::GetBpLevel(ActivityScenario::kPassId) == 2; }));

    const auto claimed = ActivityBpUtils::ClaimFirstClaimable(ActivityScenario::kPassId);
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->first, 1);
    EXPECT_EQ(claimed->second, BpRewardTrack::Normal);
    ASSERT_TRUE(Pump([&] { return replies.size() == 1 && Coins() == 10 && FreeStatus(1) == 2; }))
        << replies.size() << " replies, " << Coins() << " coins, status " << FreeStatus(1);
    response::ActivityClaimResp resp;
    ASSERT_TRUE(resp.ParseFromString(replies[0].data()));
    ASSERT_EQ(resp.rewards_size(), 1);
    EXPECT_EQ(resp.rewards(0).count(), 10);
    const auto user = server.User(123);  // a copy: held while its item is read
    auto* held = user->baseData->items.Find(kCoinKey);
    ASSERT_TRUE(held && *held);
    EXPECT_EQ((*held)->count, 10);  // the server's record

    // The next claim is tier 2; a claim of tier 1 again is refused and grants nothing.
    ASSERT_EQ(ActivityBpUtils::ClaimFirstClaimable(ActivityScenario::kPassId)->first, 2);
    ASSERT_TRUE(Pump([&] { return replies.size() == 2 && Coins() == 30; }));
    ActivityBpUtils::ArenaBpClaimReq(ActivityScenario::kPassId, 1, BpRewardTrack::Normal, 1);
    ASSERT_TRUE(Pump([&] { return replies.size() == 3; }));
    EXPECT_EQ(replies[2].errcode(), ActivityScenario::kErrNotClaimable);
    EXPECT_FALSE(ActivityBpUtils::ClaimFirstClaimable(ActivityScenario::kPassId));
    Pump([] { return false; }, 0.1);
    EXPECT_EQ(Coins(), 30);
    EXPECT_EQ(activities.GrantCount(), 2);
}

// The connection drops after the server applied the claim, before its acknowledgement: the
// request is re-sent with the same operation, the grant happens once and the kept pushes are
// pulled, so the tier reads Claimed and the bag holds the server's count.
TEST_F(ActivityServerTest, ClaimLostWithTheConnectionIsGrantedOnce) {
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll == 1 && ActivityMgr::Data().ActDataDict.Count() == 4; }));
    server.PushSequenced(123, activities.AddPassExp(150));
    ASSERT_TRUE(Pump([&] { return ActivityBpUtils::GetBpLevel(ActivityScenario::kPassId) == 1; }));

    sandbox::GameServer::Faults faults;
    faults.dropBeforeAck = "activity.claim";
    server.SetFaults(faults);
    ASSERT_TRUE(ActivityBpUtils::ClaimFirstClaimable(ActivityScenario::kPassId));
    ASSERT_TRUE(Pump([&] { return sender.QueueLength() == 0; }, 20, 0.05f));
    server.PushSequenced(123, activities.AddPassExp(0));  // a later push makes the client pull the kept ones
    ASSERT_TRUE(Pump([&] { return replies.size() == 1 && Coins() == 10 && FreeStatus(1) == 2; }, 10, 0.05f))
        << replies.size() << " replies, " << Coins() << " coins, status " << FreeStatus(1);
    Pump([] { return false; }, 0.3, 0.05f);

    std::map<std::string, int> sends;
    for (const auto& req : server.EventRequests()) ++sends[req.operation()];
    ASSERT_EQ(server.Acted().size(), 1u);
    EXPECT_GE(sends[server.Acted()[0]], 2);  // re-sent with the same operation
    EXPECT_EQ(activities.GrantCount(), 1);
    EXPECT_EQ(replies.size(), 1u);
    EXPECT_EQ(Coins(), 10);
}

}  // namespace
