#pragma once
// The sandbox game server's clan order on the clan rules of SocialClanScenario: the order
// activity (template 11, "order11") with an exchange task (1) and the order task (2) whose stages
// are the rules' order stages at the clan's order progress, and the member ranking (template 10,
// "rank10"), announced after each login. "activity.claim" of the order task {claimType 1,
// taskClaim{taskId 2, taskStage s}} grants every stage up to s that the progress reached and the
// user has not claimed (coins into the bag record, the order's change push, then the reply
// "game.activity.claim" with the granted coins); nothing granted gives "game.activity.claim" with
// kErrNothing alone. A repeated operation is acted on once. Raise moves the order's progress.
// OfferRankReward sets the record's `canClaimPid`; "guild.rank.settlement" then pays the rank
// reward (coins, the record's `settlementPid` set and `canClaimPid` cleared, one reply
// "game.guild.rank.settlement" with the granted coins); with no period waiting it gives
// "game.guild.rank.settlement" with kErrNothing alone.
#include <cstdint>
#include <mutex>
#include <string>

#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"

namespace sandbox {
class GameServer;
}

namespace sandbox::game {

class ActivityScenario;
class SocialClanScenario;

class ClanOrderScenario {
public:
    static constexpr const char* kOrderActId = "order11";
    static constexpr const char* kRankActId = "rank10";
    static constexpr int32_t kOrderTemplate = 11;
    static constexpr int32_t kRankTemplate = 10;
    static constexpr int32_t kExchangeTaskId = 1;
    static constexpr int32_t kOrderTaskId = 2;
    static constexpr int32_t kCoinKey = 101;
    static constexpr int32_t kErrNothing = 63001;
    static constexpr int64_t kRankRewardCoins = 50;
    static int64_t StageCoins(size_t index) { return 10 * int64_t(index + 1); }

    // `rules` (seeded) outlives the server's handlers.
    explicit ClanOrderScenario(SocialClanScenario& rules) : rules_(rules) {}

    // Serves `userId` on `server`; `activities` (when given) leaves these activities' claims to it.
    void Attach(GameServer& server, int32_t userId, ActivityScenario* activities = nullptr);
    // Raises the clan's order progress (the order's change push).
    void Raise(GameServer& server, int32_t userId, int32_t amount);
    // Lets `userId` settle the rank reward of period `pid` (the record's change push).
    void OfferRankReward(GameServer& server, int32_t userId, int32_t pid);
    // Stages `userId` claimed, counted from the first.
    int32_t ClaimedStages(const std::string& userId) const;

private:
    response::ActivityCenterGeneralData OrderData(const std::string& userId) const;
    ws_proto::GeneralMsgData Change(const std::string& userId) const;

    SocialClanScenario& rules_;
    mutable std::mutex mutex_;
};

}  // namespace sandbox::game
