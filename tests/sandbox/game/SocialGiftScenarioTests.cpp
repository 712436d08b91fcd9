// The sandbox's gift and clan order settlement rules.
#include <gtest/gtest.h>

#include "proto/game/request.pb.h"
#include "sandbox/game/SocialGiftScenario.h"

namespace {

using sandbox::game::SocialGiftScenario;
using Result = SocialGiftScenario::Result;

std::string GiftTo(const std::string& user) {
    request::UserGiftSendReq req;
    req.set_userid(user);
    return req.SerializeAsString();
}

TEST(SocialGiftScenarioTest, GiftsCountAgainstTheDailyAndPerFriendLimits) {
    SocialGiftScenario s;
    auto& a = s.Of("a");
    a.remainingCnt = 2;
    a.playerLimit = 1;
    EXPECT_EQ(s.SendGift("a", "op1", GiftTo("b")), Result::Sent);
    EXPECT_EQ(s.SendGift("a", "op2", GiftTo("b")), Result::PlayerLimit);  // two quick taps: one gift
    EXPECT_EQ(s.SendGift("a", "op1", GiftTo("c")), Result::Repeated);
    EXPECT_EQ(s.SendGift("a", "op3", GiftTo("c")), Result::Sent);
    EXPECT_EQ(s.SendGift("a", "op4", GiftTo("d")), Result::DailyLimit);
    EXPECT_EQ(s.SendGift("a", "op5", GiftTo("a")), Result::BadRequest);
    EXPECT_EQ(s.SendGift("a", "op6", "\xff"), Result::BadRequest);
    EXPECT_EQ(a.remainingCnt, 0);
    EXPECT_EQ(a.sendPlayerMap["b"], 1);
    EXPECT_EQ(a.sendPlayerMap["c"], 1);
    EXPECT_EQ(s.Of("b").giftsReceived["a"], 1);
}

TEST(SocialGiftScenarioTest, ASettlementPaysOncePerPeriod) {
    SocialGiftScenario s;
    EXPECT_EQ(s.Settle("a", "o1"), Result::NothingToClaim);
    s.Of("a").canClaimPid = 3;
    EXPECT_EQ(s.Settle("a", "o2"), Result::Settled);
    EXPECT_EQ(s.Settle("a", "o3"), Result::NothingToClaim);
    EXPECT_EQ(s.Settle("a", "o2"), Result::Repeated);
    s.Of("a").canClaimPid = 3;  // the same period offered again
    EXPECT_EQ(s.Settle("a", "o4"), Result::NothingToClaim);
    s.Of("a").canClaimPid = 4;
    EXPECT_EQ(s.Settle("a", "o5"), Result::Settled);
    EXPECT_EQ(s.Settlements(), 2);
}

}  // namespace
