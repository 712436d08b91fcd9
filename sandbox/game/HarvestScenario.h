#pragma once
// The sandbox game server's harvest battle: "gameplay.common.settle" of the harvest game type
// answered from the server's own score table by the reported rank (clamped to 0..6, 0 a loss);
// the score is paid as coins into the player's bag record (a data change pushed before the
// reply). A repeated operation is acted on once. Serve hooks it onto a GameServer beside the other
// scenarios (an ActivityScenario on the same server is told to leave these settles). Thread-safe.
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "proto/general_proto_msg.pb.h"

namespace sandbox {
class GameServer;
}

namespace sandbox::game {

class ActivityScenario;

class HarvestScenario {
public:
    static constexpr int32_t kCoinKey = 101;
    static constexpr int32_t kErrBadRequest = 40002;
    static int64_t ScoreOfRank(int32_t rank);

    // Serves `userId` on `server`; `activities`, when it serves the same server, stops answering
    // the harvest game type.
    void Serve(GameServer& server, int32_t userId, ActivityScenario* activities = nullptr);

    // The reply of a settle request's bytes (no reply when seen before or of another game type);
    // `granted` receives the coins to pay (0 on a refusal).
    std::vector<ws_proto::GeneralMsgData> Settle(const std::string& operation, const std::string& data, int64_t* granted = nullptr);

    int32_t Settles() const;
    std::vector<int32_t> Ranks() const;

private:
    std::set<std::string> operations_;
    std::vector<int32_t> ranks_;
    mutable std::mutex mutex_;
};

}  // namespace sandbox::game
