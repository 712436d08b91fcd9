// Whole races on the packaged tracks.
#include "tests/game/race/RaceFixture.h"

namespace {

// Runs a whole race on each of three tracks with the player held to its guide, then expects a win
// at rank 1 in 36 to 46 seconds and a single settle. The loop gives up after 140 counted seconds.
TEST_F(RaceFixture, APlayerHeldToItsGuideWinsInAboutFortySeconds) {
    for (const char* track : {"Map/MapRoot_1002", "Map/MapRoot_1003", "Map/MapRoot_1004"}) {
        SCOPED_TRACE(track);
        settles.clear();
        Start(track);
        float t = 0;
        while (State() != RaceStateId::GameVictory && State() != RaceStateId::GameFailure && t < 140) {
            Frames(6, true);
            t += 0.1f;
        }
        ASSERT_EQ(State(), RaceStateId::GameVictory);
        const auto& d = PlayerRacer()->Data();
        const int used = d.timeLimitSeconds - d.finishRemainingSeconds;
        std::string ranks;
        for (auto& [id, r] : Race().Context().racers) ranks += std::to_string(id) + ":" + std::to_string(r->Data().rank) + "@" + std::to_string(r->Data().progress) + " ";
        EXPECT_GE(used, 36) << ranks;
        EXPECT_LE(used, 46) << ranks;
        EXPECT_EQ(d.rank, 1) << ranks;
        EXPECT_EQ(settles, std::vector<int32_t>{1});
        manager->StopGame();
        // The manager goes before the next track starts, and one frame runs in between.
        engine::Destroy(manager->GetGameObject());
        Frames(1);
    }
}

}  // namespace
