#pragma once
// The sandbox game server's shell-wishing well: the cost per wish, the player's cost items and
// bag, and the rewards it rolled in advance. "claw.counter.reward" (ClawCounterRewardReq) grants
// the first min(clawCnt, wishes the held cost pays for, rewards pre-rolled) of its own pre-rolled
// rewards, charges their cost, and rolls the next list (seeded) before answering with
// "claw.counter.reward" (ItemChangeInfo: the granted items, the balance of the cost). Another
// counter id or an undecodable request gives the event with an error code; a repeated operation
// gives nothing. Served on a game server, the bag and the pre-rolled rewards are the user's own
// record ("rewardCounter"): the change is written back to it, the answer carries the counter's
// next list and the balances follow the answer as "game.item.change".
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "proto/general_proto_msg.pb.h"
#include "proto/public/public.pb.h"

namespace Core::Model::Base {
struct UserData;
}
namespace sandbox {
class GameServer;
}

namespace sandbox::game {

class WishingScenario {
public:
    static constexpr int32_t kErrBadRequest = 40002;
    static constexpr int32_t kErrNoCounter = 40020;

    int32_t counterId = 4;
    int32_t showRuleId = 0;                           // the counter's show rule in the record
    public_::Item cost;                               // per wish
    std::map<int32_t, int64_t> bag;                   // by item key, the cost items included
    std::vector<std::vector<public_::Item>> preRolled;
    std::vector<public_::Item> pool;                  // what the next lists are rolled from
    int32_t listSize = 3;
    uint32_t seed = 7;
    int64_t startingCost = 0;                         // the cost items a new record starts with

    std::vector<ws_proto::GeneralMsgData> Handle(const std::string& operation, const std::string& event,
                                                 const std::string& data);
    void RollNext();
    // Writes the counter with the pre-rolled rewards into `user`'s record unless it holds it, and
    // `startingCost` of the cost item unless the record holds some.
    void Seed(::Core::Model::Base::UserData& user) const;
    // Handle on `user`'s bag and counter (taken from the record first); what it changed is written back and
    // announced with the new balances and the counter's next list.
    std::vector<ws_proto::GeneralMsgData> HandleOn(::Core::Model::Base::UserData& user, const std::string& operation,
                                                   const std::string& event, const std::string& data);
    // The requests of `player` answered on `server`'s record of them; the fields above must not
    // change once this runs.
    void Serve(sandbox::GameServer& server, int32_t player);

private:
    std::set<std::string> operations_;
};

}  // namespace sandbox::game
