#include <gtest/gtest.h>

#include "sandbox/game/SocialClanScenario.h"

using sandbox::game::SocialClanScenario;

namespace {

class SocialClanScenarioTest : public ::testing::Test {
protected:
    void SetUp() override { s.Seed("1001", "30001"); }
    SocialClanScenario s;
};

TEST_F(SocialClanScenarioTest, InvitationsCoolDownAndRepeatsActOnce) {
    EXPECT_EQ(s.Invite("1001", "op1", 0), SocialClanScenario::kOk);
    EXPECT_EQ(s.Invite("1001", "op2", 59), SocialClanScenario::kInviteCoolDown);
    EXPECT_EQ(s.Invite("1001", "op1", 120), SocialClanScenario::kRepeated);
    EXPECT_EQ(s.Invite("1001", "op3", 60), SocialClanScenario::kOk);
}

TEST_F(SocialClanScenarioTest, AutoJoinFindsRoomOrFails) {
    std::string joined;
    EXPECT_EQ(s.AutoJoin("1001", "a1", &joined), SocialClanScenario::kOk);
    EXPECT_EQ(joined, "30001");
    EXPECT_EQ(s.Clans()["30001"].members, 5);
    EXPECT_EQ(s.AutoJoin("1001", "a2"), SocialClanScenario::kAutoJoinFailed);  // already in one
    s.Clans()["30001"].members = 30;
    EXPECT_EQ(s.AutoJoin("2002", "a3"), SocialClanScenario::kAutoJoinFailed);  // no room
}

TEST_F(SocialClanScenarioTest, CreationTakesTheCostOnlyWhenTheBagCoversIt) {
    const std::map<int32_t, int64_t> cost{{1, 100}, {2, 5}};
    s.Bag("1001") = {{1, 100}, {2, 4}};
    EXPECT_EQ(s.CreateClan("1001", "c1", cost), SocialClanScenario::kRefused);
    EXPECT_EQ(s.Bag("1001")[1], 100);  // nothing taken
    s.Bag("1001")[2] = 5;
    EXPECT_EQ(s.CreateClan("1001", "c2", cost), SocialClanScenario::kOk);
    EXPECT_EQ(s.Bag("1001")[1], 0);
    EXPECT_EQ(s.Bag("1001")[2], 0);
    EXPECT_EQ(s.CreateClan("1001", "c2", cost), SocialClanScenario::kRepeated);
}

TEST_F(SocialClanScenarioTest, OrderStagesUpToTheProgressOnce) {
    EXPECT_EQ(s.ClanOrder().templateId, 11);
    EXPECT_EQ(s.ClanOrder().stages, (std::vector<int32_t>{100, 200, 300}));
    EXPECT_EQ(s.ClaimStage("1001", "s1", 2), 0);    // 300 beyond 250
    EXPECT_EQ(s.ClaimStage("1001", "s2", 1), 200);
    EXPECT_EQ(s.ClaimStage("1001", "s3", 1), 0);    // once
    EXPECT_EQ(s.ClaimStage("1001", "s2", 0), 0);    // a repeated operation
    EXPECT_EQ(s.ClaimStage("1001", "s4", 0), 100);
    EXPECT_EQ(s.ClaimStage("1001", "s5", 7), 0);
}

TEST_F(SocialClanScenarioTest, RankPagesAndThePlayersRank) {
    EXPECT_EQ(s.RankOf("1001"), 10);
    auto first = s.RankPage(1, 5), second = s.RankPage(2, 5), third = s.RankPage(3, 5);
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[0].userId, "rank-1");
    ASSERT_EQ(second.size(), 5u);
    EXPECT_EQ(second[4].userId, "1001");
    EXPECT_EQ(third.size(), 2u);
    EXPECT_TRUE(s.RankPage(4, 5).empty());
    EXPECT_TRUE(s.RankPage(0, 5).empty());
}

}  // namespace
