#pragma once
// The sandbox game server's shell-wishing well: the cost per wish, the player's cost items and
// bag, and the rewards it rolled in advance. "claw.counter.reward" (ClawCounterRewardReq) grants
// the first min(clawCnt, wishes the held cost pays for, rewards pre-rolled) of its own pre-rolled
// rewards, charges their cost, and rolls the next list (seeded) before answering with
// "claw.counter.reward" (ItemChangeInfo: the granted items, the balance of the cost). Another
// counter id or an undecodable request gives the event with an error code; a repeated operation
// gives nothing.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "proto/general_proto_msg.pb.h"
#include "proto/public/public.pb.h"

namespace sandbox::game {

class WishingScenario {
public:
    static constexpr int32_t kErrBadRequest = 40002;
    static constexpr int32_t kErrNoCounter = 40020;

    int32_t counterId = 4;
    public_::Item cost;                               // per wish
    std::map<int32_t, int64_t> bag;                   // by item key, the cost items included
    std::vector<std::vector<public_::Item>> preRolled;
    std::vector<public_::Item> pool;                  // what the next lists are rolled from
    int32_t listSize = 3;
    uint32_t seed = 7;

    std::vector<ws_proto::GeneralMsgData> Handle(const std::string& operation, const std::string& event,
                                                 const std::string& data);
    void RollNext();

private:
    std::set<std::string> operations_;
};

}  // namespace sandbox::game
