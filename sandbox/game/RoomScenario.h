#pragma once
// The sandbox game server's animal rooms: "room.furniture.buy" {roomId, furnitureId} places one
// piece in the server's current room (the first configured room whose record has claimState 0),
// only as the next unplaced piece of its group, and takes its whole price from the player's bag;
// the piece that completes the room sets its claimState 1, grants the room's reward items (its
// box) and opens the next configured room with a record of claimState 0. The answer is one
// "room.furniture.buy" message carrying RoomFurnitureBuyResp and the record change (furniture
// state 1, the bag's new counts, the claim); a refusal is the event with an error code alone,
// nothing changed. The server acts on a repeated operation once. Rules come from the room and
// box documents ("home_room_config", "box_config"), the packaged ones unless given.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "proto/general_proto_msg.pb.h"

namespace Core::Model::Base {
struct UserData;
}
namespace Core::Model::Room {
struct RoomCfgBundle;
}

namespace sandbox {
class GameServer;
}

namespace sandbox::game {

class RoomScenario {
public:
    static constexpr const char* kEvent = "room.furniture.buy";
    static constexpr int32_t kCoinKey = 101;
    // Refusal codes.
    static constexpr int32_t kErrBadRequest = 61001;
    static constexpr int32_t kErrNotCurrentRoom = 61002;
    static constexpr int32_t kErrNotNext = 61003;  // unknown, placed, or not its group's next
    static constexpr int32_t kErrShort = 61004;

    // Without a document the packaged room configuration is read.
    explicit RoomScenario(std::string roomDocument = {});
    ~RoomScenario();

    // A new player: the first configured room opened (claimState 0) and `coins` coins.
    void Seed(Core::Model::Base::UserData& user, int64_t coins) const;
    // The answer to one request, applied to `user` (the server's record); empty for other events.
    std::vector<ws_proto::GeneralMsgData> Handle(Core::Model::Base::UserData& user, const std::string& event,
                                                 const std::string& data);
    // Serves every user's requests of `server`.
    void Attach(GameServer& server);

    // The server's current room of the record (0 when none).
    int32_t CurrentRoom(const Core::Model::Base::UserData& user) const;
    // Pieces placed by this scenario, in order ("room:furniture").
    std::vector<std::string> Placed() const;
    // A line of the server's room state: "room 1 claim 0 placed [1, 3]; room 2 ...".
    static std::string Describe(const Core::Model::Base::UserData& user);

private:
    std::shared_ptr<Core::Model::Room::RoomCfgBundle> cfg_;
    mutable std::mutex mutex_;
    std::vector<std::string> placed_;
};

}  // namespace sandbox::game
