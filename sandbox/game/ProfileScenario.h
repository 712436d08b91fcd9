#pragma once
// The sandbox game server's player profile: the nickname, gender and head, the heads the account
// has unlocked and those it has not, and the server's own checks of the profile requests.
//
// "user.update.name" (UserReq{nickname}): the name's measure (a unit below 128 counts 1, any other
// UTF-16 unit 2) must lie within 4..12 and it must hold no sensitive word (ignoring case).
// "user.update.character" (UserReq{gender, faceURL}): a known gender and an unlocked head.
// An accepted change answers with "game.user.info.change" (the player's whole detail); a refused
// one with its own event and an error code, nothing changed. A repeated operation gives nothing;
// a request that does not decode gives its event with kErrBadRequest.
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"

namespace sandbox {
class GameServer;
}

namespace sandbox::game {

class ProfileScenario {
public:
    static constexpr int32_t kErrBadRequest = 40002;
    static constexpr int32_t kErrNameMeasure = 40030;
    static constexpr int32_t kErrNameWord = 40031;
    static constexpr int32_t kErrGender = 40032;
    static constexpr int32_t kErrLockedHead = 40033;
    static constexpr int32_t kMinMeasure = 4, kMaxMeasure = 12;

    std::string userId;
    std::string nickname;
    std::string faceUrl;
    int32_t gender = 1;  // 0 female, 1 male
    int32_t mainHomeLv = 1;
    std::vector<response::ProfileInfo> unlocked;
    std::vector<response::ProfileInfo> locked;
    std::vector<std::string> words;  // sensitive words

    static int32_t Measure(std::string_view name);
    bool HasSensitiveWord(std::string_view name) const;

    // "game.user.info.change" with the player's detail as it stands.
    ws_proto::GeneralMsgData InfoPush() const;
    // "game.user.profile.list" with the unlocked and locked heads.
    ws_proto::GeneralMsgData ProfileListPush() const;

    std::vector<ws_proto::GeneralMsgData> Handle(const std::string& operation, const std::string& event,
                                                 const std::string& data);

    // The requests of `player` (the game server's user id) answered on `server`; the fields above
    // must not change once this runs.
    void Serve(sandbox::GameServer& server, int32_t player);

private:
    bool Unlocked(const std::string& head) const;

    std::mutex mutex_;
    std::set<std::string> operations_;
};

}  // namespace sandbox::game
