#pragma once
// The phone as calls a scripted step can make in the running survival game: bring it up from
// the phone button, tap an app's icon, put it down, advancing the frames through `advance`
// (seconds of game time). Each returns one line saying what the phone shows.
#include <functional>
#include <string>

#include "engine/math/Vector3.h"
#include "game/app/ConditionService.h"

namespace PhoneSteps {
using Advance = std::function<void(float seconds)>;
// "phone: up, apps <names in the table's order>, front <dialog>" once the fly-in ended, or
// "phone: not up" when it did not come.
std::string Open(const engine::Vector3& buttonPosition, const Advance& advance);
// Taps the app's icon: "phone: <app name> -> front <dialog>", or "phone: no icon for <n>".
std::string OpenApp(ModuleType module, const Advance& advance);
// Presses the home button until the phone is down: "phone: down" or "phone: still up".
std::string Close(const Advance& advance);
}  // namespace PhoneSteps
