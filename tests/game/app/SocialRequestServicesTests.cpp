// Gift counters and requests, the clan order settlement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/clanorder/ClanOrderSettlement.h"
#include "game/social/GiftService.h"
#include "game/app/GameData.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/general_proto_msg.pb.h"

namespace {

// Both services send through static Sender functions. The fixture points them at one shared
// vector, so a test sees the requests of either service in the order they were made.
class SocialRequestServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameData::Reset();
        auto record = [this](ws_proto::Req r) { sent.push_back(std::move(r)); };
        GiftService::Sender = record;
        ClanOrderSettlement::Sender = record;
    }
    void TearDown() override {
        // The recording function captures this fixture, so it must not stay in the static senders
        // once the fixture is destroyed.
        GiftService::Sender = nullptr;
        ClanOrderSettlement::Sender = nullptr;
        GameData::Reset();
    }
    std::vector<ws_proto::Req> sent;
};

// What remains for a user is the player limit less the gifts already sent to them: 2 - 2 = 0 for
// u1 and 2 - 1 = 1 for u2. A user missing from the map counts as zero sent, so a stranger has 2.
TEST_F(SocialRequestServicesTest, GiftLimitsFollowTheServerCounters) {
    auto& gifts = GiftService::GetGiftData();
    gifts.playerLimit.SetValue(2);
    gifts.dailyMax.SetValue(5);
    gifts.sendPlayerMap.SetItem("u1", 2);
    gifts.sendPlayerMap.SetItem("u2", 1);
    struct Case {
        const char* user;
        int remaining;
        bool reached;
    };
    for (const Case& c : {Case{"u1", 0, true}, Case{"u2", 1, false}, Case{"stranger", 2, false}}) {
        EXPECT_EQ(GiftService::GetRemainingFor(c.user), c.remaining) << c.user;
        EXPECT_EQ(GiftService::IsPlayerLimitReached(c.user), c.reached) << c.user;
    }
    gifts.playerLimit.SetValue(1);
    EXPECT_EQ(GiftService::GetRemainingFor("u1"), -1);  // a lowered limit goes below zero
    EXPECT_EQ(GiftService::GetDailyMax(), 5);
    // The daily limit is judged by the remaining count alone. It is reached at 0 even though the
    // daily maximum is still 5.
    gifts.remainingCnt.SetValue(1);
    EXPECT_FALSE(GiftService::IsDailyLimitReached());
    gifts.remainingCnt.SetValue(0);
    EXPECT_TRUE(GiftService::IsDailyLimitReached());
}

TEST_F(SocialRequestServicesTest, SendsChangeNothingLocally) {
    auto& gifts = GiftService::GetGiftData();
    gifts.remainingCnt.SetValue(3);
    GiftService::SendGift("u7");
    GiftService::ClaimGifts({"g2", "g1"});
    // An empty list is still sent, as a claim with empty data, and is not skipped.
    GiftService::ClaimGifts({});
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].sendmsgreq().event(), "user.gift.send");
    request::UserGiftSendReq send;
    ASSERT_TRUE(send.ParseFromString(sent[0].sendmsgreq().data()));
    EXPECT_EQ(send.userid(), "u7");
    EXPECT_EQ(sent[1].sendmsgreq().event(), "user.gift.claim");
    request::UserGiftClaimReq claim;
    ASSERT_TRUE(claim.ParseFromString(sent[1].sendmsgreq().data()));
    ASSERT_EQ(claim.ids_size(), 2);
    EXPECT_EQ(claim.ids(0), "g2");
    EXPECT_EQ(claim.ids(1), "g1");
    EXPECT_EQ(sent[2].sendmsgreq().event(), "user.gift.claim");
    EXPECT_TRUE(sent[2].sendmsgreq().data().empty());
    // Sending leaves the counters as they were: 3 remaining and no entry for u7.
    EXPECT_EQ(gifts.remainingCnt.Value(), 3);
    EXPECT_EQ(gifts.sendPlayerMap.Count(), 0);
}

TEST_F(SocialRequestServicesTest, SettlementWaitsForAClaimablePeriod) {
    auto& order = ClanOrderSettlement::GetOrderData();
    // Only a positive period id can be claimed; 0 and -1 both mean there is nothing to settle.
    for (auto [pid, can] : {std::pair{0, false}, std::pair{-1, false}, std::pair{3, true}}) {
        order.canClaimPid.SetValue(pid);
        EXPECT_EQ(ClanOrderSettlement::CanClaim(), can) << pid;
    }
    ClanOrderSettlement::RequestSettlement();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].sendmsgreq().event(), "guild.rank.settlement");
    EXPECT_TRUE(sent[0].sendmsgreq().data().empty());
    // The request does not clear the period, so CanClaim stays true after it.
    EXPECT_EQ(order.canClaimPid.Value(), 3);
}

// An unset Sender makes both calls do nothing: they neither throw nor keep the request for later.
TEST_F(SocialRequestServicesTest, WithoutASenderNothingIsQueued) {
    GiftService::Sender = nullptr;
    ClanOrderSettlement::Sender = nullptr;
    GiftService::SendGift("u1");
    ClanOrderSettlement::RequestSettlement();
    EXPECT_TRUE(sent.empty());
}

}  // namespace
