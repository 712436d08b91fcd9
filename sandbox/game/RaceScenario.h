#pragma once
// The sandbox game server's race settlement ("gameplay.common.settle" of game type 1): the rank
// the client reports is a claim, clamped to 0..4; the score is the server's own table (1st 30,
// 2nd 20, 3rd 10, 4th 5, a loss 0), granted as coins into the player's record (a data change of
// "baseData.items.101" and a "game.item.change" push) and answered with the score. An operation
// seen before is acted on once and answered once. Other game types are left to other scenarios.
// Thread-safe.
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

namespace sandbox {
class GameServer;
}

namespace sandbox::game {

class ActivityScenario;

class RaceScenario {
public:
    static constexpr int32_t kGameType = 1;
    static constexpr int32_t kCoinKey = 101;
    static constexpr int32_t kErrBadRequest = 40002;
    static int64_t ScoreOfRank(int32_t rank);

    // Serves `userId` on `server`; the activity scenario (when given) leaves game type 1 to it.
    void Serve(GameServer& server, int32_t userId, ActivityScenario* activities = nullptr);

    int32_t Settlements() const;
    int64_t Granted() const;

private:
    mutable std::mutex mutex_;
    std::set<std::string> operations_;
    int32_t settlements_ = 0;
    int64_t granted_ = 0;
};

// Seeds the sandbox host's game server with the race: call after the host has made its game
// server and activity scenario (both must outlive the returned scenario's use).
void ServeRace(GameServer& server, int32_t userId, ActivityScenario* activities, RaceScenario& race);

}  // namespace sandbox::game
