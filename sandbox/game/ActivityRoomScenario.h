#pragma once
// The sandbox game server's room activities: "ladybug2" (template 2) and "bell4" (template 4),
// each a room of 30 players in one period. "activity.join" puts the player into the room (last
// place) and is answered by a sync of the room in the joined state; "activity.rank" gives the
// room's ranking (error 364 and no own entry while the player is not in it); after EndPeriod the
// period's rank reward waits (the ladybug room: state Finish, claimed by its period id; the
// others: `claimPid` = the period), and "activity.claim" of kind room grants it once for the
// period it names (the rank's band: 1-3 300 coins, 4-10 100, else 50). The current period runs
// from 1 to kOpenEnd (seconds). Operations seen before are
// answered by nothing. Hooks next to ActivityScenario, which leaves these activities to it.
// Thread-safe.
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

namespace sandbox::game {

class ActivityScenario;

class ActivityRoomScenario {
public:
    static constexpr const char* kLadybug = "ladybug2";
    static constexpr const char* kBell = "bell4";
    static constexpr int32_t kRoomSize = 30;
    static constexpr int32_t kErrNotRanked = 364;
    static constexpr int32_t kErrNotClaimable = 40001;
    static constexpr int32_t kErrBadRequest = 40002;
    static constexpr int64_t kOpenEnd = 4102444800;

    ActivityRoomScenario();
    static int64_t RewardOfRank(int32_t rank);

    // The room's changes as the server pushes them ("game.activity.center.change").
    ws_proto::GeneralMsgData ChangePush(const std::string& actId) const;
    // Moves the player to `rank` of the room (1..30), score by rank.
    ws_proto::GeneralMsgData SetRank(const std::string& actId, int32_t rank);
    // Ends the room's period: its reward waits for a room claim of the period (`claimPid`,
    // `roomClaimPid` = the period), the next period starts.
    ws_proto::GeneralMsgData EndPeriod(const std::string& actId);

    std::vector<ws_proto::GeneralMsgData> Join(const std::string& operation, const std::string& data);
    std::vector<ws_proto::GeneralMsgData> Rank(const std::string& operation, const std::string& data);
    // A room claim: the rewards (coins) in `granted`, 0 when refused or not this scenario's.
    std::vector<ws_proto::GeneralMsgData> Claim(const std::string& operation, const std::string& data, int64_t bag, int64_t& granted);

    // Serves `userId` on `server` beside `activities` (which leaves the rooms to this one).
    void Serve(GameServer& server, int32_t userId, ActivityScenario& activities);

    int32_t State(const std::string& actId) const;
    int32_t Grants() const;

private:
    struct Room {
        int32_t type = 0;
        int32_t pid = 1;
        int32_t state = 0;  // public_::ActivityRoomState
        int32_t rank = 0;
        int32_t claimPid = 0;
        std::set<int32_t> claimed;
        int32_t claimRank = 0;  // the rank the waiting reward is for
        int64_t endTs = kOpenEnd;
        int64_t joinTs = 0;
    };
    ws_proto::GeneralMsgData Push(const char* event, const Room* room, const std::string& actId, const std::string& operation) const;
    bool SeenBefore(const std::string& operation);

    std::map<std::string, Room> rooms_;
    std::set<std::string> operations_;
    int32_t grants_ = 0;
    mutable std::recursive_mutex mutex_;
};

}  // namespace sandbox::game
