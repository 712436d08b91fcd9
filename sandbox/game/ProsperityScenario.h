#pragma once
// The sandbox game server's prosperity road: the prosperity activity (template type 8, "prosp8")
// with one task (1) whose ranges are reached at prosperity 100, 200 and 300 (stages 1..3, each
// granting coins), announced after each login; the server's prosperity (the record's
// "prosperityData.totalProsperity") is raised by Raise. "activity.claim" of that task
// {claimType 1, taskClaim{taskStage s}} raises the claimed stage to s only when s is above it and
// the server's prosperity reaches stage s; the ranges between are granted once each (coins into
// the bag record, the reply "game.activity.claim" with the granted items, the task's change
// push); anything else gives "game.activity.claim" with an error code alone. The server acts on
// a repeated operation once.
//
// The prosperity rank lists on one page each: "prosperity.rank" and "prosperity.stage.rank"
// {page} answer kRankPlayers seeded players (rank r scoring RankScore(r)) and the player's own
// row (the server's prosperity, ranked among them); "prosperity.group.rank" {sid, page} answers
// kRankClans seeded clans (no own clan: this server does not know the player's). A later page is
// empty; a request that does not decode gets its event with kErrBadRequest.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"

namespace sandbox {
class GameServer;
}

namespace sandbox::game {

class ActivityScenario;

class ProsperityScenario {
public:
    static constexpr const char* kActId = "prosp8";
    static constexpr int32_t kTemplateType = 8;
    static constexpr int32_t kTaskId = 1;
    static constexpr int32_t kCoinKey = 101;
    static constexpr int32_t kErrNotReached = 62001;
    static constexpr int32_t kErrBadRequest = 62002;
    static constexpr int32_t kRankPlayers = 5;
    static constexpr int32_t kRankClans = 3;
    static int32_t StageProg(int32_t stage) { return 100 * stage; }
    static int32_t RankScore(int32_t rank) { return 1000 - 100 * rank; }
    static int64_t StageCoins(int32_t stage) { return 10LL * stage; }

    // Serves `userId` on `server`; `activities` (when given) leaves this activity's claims to it.
    void Attach(GameServer& server, int32_t userId, ActivityScenario* activities = nullptr);
    // Raises the server's prosperity (the record change and the task's change push).
    void Raise(GameServer& server, int32_t userId, int32_t amount);

    // The answer to a rank request of `event` with body `data` from the player `selfId`; an
    // empty event when `event` is not a prosperity rank.
    ws_proto::GeneralMsgData RankAnswer(const std::string& event, const std::string& data, const std::string& selfId) const;

    int32_t ClaimStage() const;
    int32_t Prosperity() const;
    int32_t Grants() const;  // ranges granted

private:
    response::ActivityCenterGeneralData Data() const;
    ws_proto::GeneralMsgData Change() const;
    mutable std::mutex mutex_;
    int32_t prosperity_ = 0;
    int32_t claimStage_ = 0;
    int32_t grants_ = 0;
};

}  // namespace sandbox::game
