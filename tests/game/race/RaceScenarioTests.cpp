// The sandbox's race settlement rules: the server's score table over the clamped claim, and the
// activity scenario leaving game type 1 to it.
#include <gtest/gtest.h>

#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "sandbox/game/ActivityScenario.h"
#include "sandbox/game/RaceScenario.h"

namespace {

// Checks the rank-to-score table and which settle requests the activity scenario answers. Ranks of
// 0 or less score nothing, and ranks from 4 up share the score of 4.
TEST(RaceScenarioTest, ScoresComeFromTheServersTableOverTheClampedClaim) {
    struct Case {
        int32_t rank;
        int64_t score;
    } cases[] = {{-5, 0}, {0, 0}, {1, 30}, {2, 20}, {3, 10}, {4, 5}, {5, 5}, {1000, 5}};
    for (const auto& c : cases) EXPECT_EQ(sandbox::game::RaceScenario::ScoreOfRank(c.rank), c.score) << c.rank;
}

TEST(RaceScenarioTest, TheActivityScenarioLeavesTheRaceButKeepsOtherGames) {
    sandbox::game::ActivityScenario activities;
    // Without this call the scenario would be free to answer game type 1 as well, and the race's
    // settle could be scored twice.
    activities.LeaveGameType(1);
    request::GameplayCommonSettle race, harvest;
    race.set_gametype(public_::GameTypeRace);
    race.set_rank(1);
    harvest.set_gametype(public_::GameTypeCollect);
    harvest.set_rank(1);
    EXPECT_TRUE(activities.Settle("r1", race.SerializeAsString()).empty());
    const auto out = activities.Settle("h1", harvest.SerializeAsString());
    ASSERT_EQ(out.size(), 1u);
    response::GameplayCommonSettleResp resp;
    ASSERT_TRUE(resp.ParseFromString(out[0].data()));
    EXPECT_EQ(resp.score(), sandbox::game::ActivityScenario::ScoreOfRank(1));
    // The same request id "h1" is sent again, so a resend brings no second answer or score.
    EXPECT_TRUE(activities.Settle("h1", harvest.SerializeAsString()).empty());  // a repeat: once
}

}  // namespace
