#pragma once
// The one static holder of the logged-in player's record.
#include <memory>

namespace Core::Model::Base {
struct UserData;
}

class GameData {
public:
    using UserData = Core::Model::Base::UserData;
    // The current record (an empty one before the first sync).
    static UserData& User();
    static std::shared_ptr<UserData> UserPtr();
    static void SetUser(std::shared_ptr<UserData> user);
    // A new empty record (the player left the game).
    static void Reset();
};
