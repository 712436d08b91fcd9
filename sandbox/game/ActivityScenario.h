#pragma once
// The sandbox game server's activities: a fixture of four activities (tasks 1, a ranked room 4,
// a photo activity 6 and a ten-tier battle pass 7), the pushes that announce them, and the
// server's own rules for pass claims, the pass purchase and mini-game settlements. The calls below
// take requests and give the messages to send; Serve hooks the scenario onto a GameServer.
// Thread-safe.
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"

namespace sandbox {
class GameServer;
}

namespace sandbox::game {

class ActivityScenario {
public:
    static constexpr const char* kPassId = "bp7";
    static constexpr int32_t kPassGoodsId = 7001;
    static constexpr int32_t kPassTiers = 10;
    static constexpr int32_t kErrNotClaimable = 40001;
    static constexpr int32_t kErrBadRequest = 40002;

    ActivityScenario();

    // "game.activity.center.sync" with every activity (sent after login).
    ws_proto::GeneralMsgData SyncPush() const;
    // Moves the pass's experience or a task's progress; gives the "game.activity.center.change".
    ws_proto::GeneralMsgData AddPassExp(int64_t exp);
    ws_proto::GeneralMsgData AddTaskProgress(int32_t taskId, int64_t delta);

    // "activity.claim": for a pass stage whose status here is CanClaim, the rewards go to the bag
    // and the stage is Claimed; a task claim of stage s grants the stages after the claimed ones up
    // to s when the task's progress reaches s. The messages are "game.item.change", the reply
    // "game.activity.claim" and a change push. A claim not grantable gives one message with the
    // error code. An operation seen before gives nothing.
    std::vector<ws_proto::GeneralMsgData> Claim(const std::string& operation, const std::string& data);
    // A verified purchase of the pass goods buys the paid track (a change push); other goods nothing.
    std::vector<ws_proto::GeneralMsgData> PurchaseVerified(int32_t goodsId);
    // "gameplay.common.settle": the server's score for the reported rank (clamped to 0..6).
    std::vector<ws_proto::GeneralMsgData> Settle(const std::string& operation, const std::string& data);
    static int64_t ScoreOfRank(int32_t rank);
    // The "game.item.change" of a coin grant (not shown by the client): the coins gained and the
    // bag's coin balance after it.
    static ws_proto::GeneralMsgData CoinChange(const char* source, int64_t gained, int64_t balance);
    // Settlements of this game type are another scenario's: Settle answers nothing for them.
    void LeaveGameType(int32_t gameType);
    // The activity is another scenario's: left out of the sync, its claims answered by nothing.
    void LeaveActivity(const std::string& actId);

    // Serves `userId` on `server`: SyncPush after each login's launch pushes; "activity.claim" and
    // "gameplay.common.settle" answered as numbered pushes; a granted reward goes into the
    // player's bag record first (a data change of "baseData.items.<key>"), the bag here counting
    // from the record's count. Progress is the host's: push what AddPassExp/AddTaskProgress give.
    void Serve(GameServer& server, int32_t userId);

    int64_t ItemCount(int32_t itemKey) const;
    int32_t PassState() const;
    int64_t PassExp() const;
    // The server's status of a pass stage (1-based), per track (1 free, 2 paid).
    int32_t StageStatus(int32_t track, int32_t stage) const;
    int32_t GrantCount() const;
    // The task activity ("task1", tasks 1..3, stages at 10/20/30 progress, stage s worth
    // TaskStageCoins(s) coins): a task's progress and its claimed stage count.
    static constexpr const char* kTaskActId = "task1";
    static int64_t TaskStageProg(int32_t stage) { return 10LL * stage; }
    static int64_t TaskStageCoins(int32_t stage) { return 5LL * stage; }
    int64_t TaskProgress(int32_t taskId) const;
    int64_t TaskClaimed(int32_t taskId) const;

private:
    response::ActivityCenterGeneralData PassData() const;
    response::ActivityCenterGeneralData TaskData() const;
    static response::ActivityCenterGeneralData Basic(const std::string& actId, int32_t type);
    static ws_proto::GeneralMsgData Push(const char* event, const response::ActivityCenterSyncData& data);
    bool SeenBefore(const std::string& operation);
    std::vector<ws_proto::GeneralMsgData> ClaimTask(const std::string& operation, const request::ActivityClaimParamReq& req);

    int64_t passExp_ = 0;
    int32_t payState_ = 0;
    std::set<int32_t> claimedFree_, claimedPaid_;
    std::map<int32_t, int64_t> taskProg_;
    std::map<int32_t, int64_t> taskClaimed_;
    std::map<int32_t, int64_t> bag_;
    std::set<std::string> operations_;
    std::set<int32_t> leftGameTypes_;
    std::set<std::string> leftActivities_;
    int32_t grants_ = 0;
    mutable std::recursive_mutex mutex_;
};

}  // namespace sandbox::game
