/*
 * Looks the stick up by name on each update, holding no pointer to it; an unheld stick reads as
 * centred.
 */
#include "engine/input/InputReader.h"

#include "engine/input/Joystick.h"

namespace engine {

void InputReader::Update() {
    if (joystickName.empty() || !joystickEnabled) return;
    const Joystick* stick = Joystick::TryFind(joystickName);
    axisInput = stick && stick->held() ? stick->axis() : Vector2{};
}

}  // namespace engine
