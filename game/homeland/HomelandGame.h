#pragma once
// The homeland scene's game object as the rules see it: the element id of the player character
// (the actor of the player's operations). The scene sets it when its player character exists.
#include <cstdint>

#include "game/classes2/homeland/HomelandContext.h"

class HomelandGame : public IHomelandGame {
public:
    int32_t PlayerElementId() const { return playerElementId_; }
    void SetPlayerElementId(int32_t id) { playerElementId_ = id; }

private:
    int32_t playerElementId_ = 0;
};
