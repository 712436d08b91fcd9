#pragma once
// The sandbox game server's animals and carried items: star upgrades by the server's rules and
// discards of carried materials. Handle gives the messages to send back; nothing of transport.
//
// "animal.upgrade.star" (AnimalUpgradeStarReq): every record must name an owned target below the
// highest star and distinct owned materials of the target's model at the rule's material star,
// as many as the rule asks; then each target gains a star and its materials are gone, answered
// by "animal.upgrade.star" with AnimalInfoResp. Any record failing refuses the whole request
// (the same event with kErrBadMerge, nothing applied). "item.destroy" (AddDestroyReq): each
// item loses at most what is held; "game.item.change" gives the new balances. A repeated
// operation gives nothing; a request that does not decode gives its event with kErrBadRequest.
// Served on a game server, the animals and items are the user's own record, each accepted change
// written back to it and carried to the client as the answer's record change.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "proto/general_proto_msg.pb.h"

namespace Core::Model::Base {
struct UserData;
}
namespace sandbox {
class GameServer;
}

namespace sandbox::game {

class AnimalScenario {
public:
    static constexpr int32_t kErrBadRequest = 40002;
    static constexpr int32_t kErrBadMerge = 40010;

    struct Animal {
        int32_t model = 0;
        int32_t star = 0;
    };
    struct StarRule {
        int32_t count = 1;         // materials asked
        int32_t materialStar = 0;  // the star each material must have
    };

    int32_t maxStar = 5;
    std::map<int32_t, StarRule> rules;      // by the target's star
    std::map<int32_t, Animal> animals;      // by id
    std::map<int32_t, int64_t> items;       // by item key

    std::vector<ws_proto::GeneralMsgData> Handle(const std::string& operation, const std::string& event,
                                                 const std::string& data);
    // Handle on `user`'s animals and carried items (the maps above taken from the record first);
    // what it changed is written back, the answer carrying the record change.
    std::vector<ws_proto::GeneralMsgData> HandleOn(::Core::Model::Base::UserData& user, const std::string& operation,
                                                   const std::string& event, const std::string& data);
    // The requests of `player` answered on `server`'s record of them; the rules must not change
    // once this runs.
    void Serve(sandbox::GameServer& server, int32_t player);

private:
    std::set<std::string> operations_;
};

}  // namespace sandbox::game
