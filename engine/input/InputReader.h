#pragma once
// A character's input as its movement controller reads it: a move axis and the jump, jump-hold,
// sprint and crouch flags. With a joystick name the axis is copied from that on-screen stick
// every frame (zero while the stick is missing) while joystickEnabled; otherwise the owner writes
// the values.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"

namespace engine {

class InputReader : public Behaviour {
public:
    std::string joystickName;
    // Off: the joystick writes nothing; the owner steers.
    bool joystickEnabled = true;
    Vector2 axisInput;
    bool jump = false, jumpHold = false, sprint = false, crouch = false;

    void Update() override;
};

}  // namespace engine
