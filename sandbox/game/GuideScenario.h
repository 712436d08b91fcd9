#pragma once
// The sandbox game server's guides: "guide.save" sets guideState 1 for each listed guide type in
// the server's copy of the player's record and pushes the change (the server acts on a repeated
// operation once); and the server's grant of account experience (item 401), pushed as a record
// change, which is what unlocks the homeland module (it waits on "player_lv" 2 in the packaged
// "module_guide_config"). No transport of its own: Attach hooks it onto a GameServer.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Core::Model::Base {
struct UserData;
}

namespace sandbox {
class GameServer;
}

namespace sandbox::game {

class GuideScenario {
public:
    static constexpr int32_t kExperienceKey = 401;
    // The experience of level 2 in the packaged account levels ([100, 300)).
    static constexpr int64_t kLevelTwoExperience = 100;

    // A new user's record: experience 0 (level 1), no guide records.
    static void Seed(Core::Model::Base::UserData& user);
    // Serves every user's "guide.save" on the server.
    void Attach(GameServer& server);
    // Adds experience to the user's record and pushes the change ("game.data.change").
    static void GrantExperience(GameServer& server, int32_t userId, int64_t amount);
    // The server's guide record of the user, "type=state" in type order ("" when none).
    static std::string GuideState(GameServer& server, int32_t userId);
    static int32_t StateOf(GameServer& server, int32_t userId, int32_t guideType);
    // The guide lists of the saves acted on, in order.
    std::vector<std::vector<int32_t>> Saves() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::vector<int32_t>> saves_;
};

}  // namespace sandbox::game
