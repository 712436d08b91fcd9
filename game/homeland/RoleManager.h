#pragma once
// The player and the other roles of a scene (least form): Init initialises the player, Shutdown
// releases it; operation answers are recorded.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace response {
class ElementOperateResp;
}
class CharacterPlayer;

class RoleManager : public engine::Behaviour {
public:
    CharacterPlayer* player = nullptr;  // set on the scene
    virtual void Init();
    virtual void Shutdown();
    virtual void HandleOperateResp(const response::ElementOperateResp&) { calls.push_back("HandleOperateResp"); }
    CharacterPlayer* Player() const { return player; }
    std::vector<std::string> calls;
};
