#pragma once
// The sandbox game server's world ranking of the mini-games: 45 ranked players per game type
// (race 1, collect 2; rank r scores 5000 - 100 r), answered in pages of 20 to "gameplay.rank" as
// numbered pushes, and the activity island's world ranking ("activity.land.rank", the same 45
// players under the key kLand). The asking player is "self": unranked (rank 0) unless placed with
// PlaceSelf. A repeated operation is answered once. Thread-safe.
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "proto/general_proto_msg.pb.h"

namespace sandbox {
class GameServer;
}
namespace response {
class GameplayRankResp;
}

namespace sandbox::game {

class WorldRankScenario {
public:
    static constexpr int32_t kPlayers = 45;
    static constexpr int32_t kPageSize = 20;
    static constexpr int32_t kErrBadRequest = 40002;
    // PlaceSelf's key of the island's ranking.
    static constexpr int32_t kLand = 12;

    // The player takes rank `rank` (1..45) of the game type, in place of that rank's player.
    void PlaceSelf(int32_t gameType, int32_t rank, std::string nickname);
    std::vector<ws_proto::GeneralMsgData> Rank(int32_t userId, const std::string& operation, const std::string& data);
    std::vector<ws_proto::GeneralMsgData> LandRank(int32_t userId, const std::string& operation, const std::string& data);
    // Answers both events of `userId`.
    void Serve(GameServer& server, int32_t userId);
    int32_t Requests() const;

private:
    void FillPage(int32_t key, int32_t page, int32_t userId, response::GameplayRankResp& resp) const;
    std::map<int32_t, std::pair<int32_t, std::string>> self_;  // game type -> rank, nickname
    std::set<std::string> operations_;
    int32_t requests_ = 0;
    mutable std::mutex mutex_;
};

}  // namespace sandbox::game
