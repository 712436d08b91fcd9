/*
 * Keeps one sleep timeout for the whole process, guarded by its setter and read back by its
 * getter.
 */
#include "engine/render/Screen.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
int32_t gSleepTimeout = SleepTimeout::SystemSetting;
}  // namespace

int32_t Screen::sleepTimeout() { return gSleepTimeout; }

void Screen::SetSleepTimeout(int32_t value) {
    // A refused value, 0 for example, leaves the earlier timeout in force.
    if (value <= 0 && value != SleepTimeout::NeverSleep && value != SleepTimeout::SystemSetting) {
        Log::Warning("Screen: sleep timeout " + std::to_string(value) + " ignored");
        return;
    }
    gSleepTimeout = value;
}

}  // namespace engine
