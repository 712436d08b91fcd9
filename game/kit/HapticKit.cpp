/*
 * Forwards a vibration's length and its style as a number to the platform, when vibration is
 * allowed.
 */
#include "game/kit/HapticKit.h"

#include "game/kit/OptionSwitches.h"
#include "platform/PlatformAPI.h"

using Com::Vantor::Platform::PlatformAPI;

void HapticKit::Vibrate(int32_t milliseconds, HapticStyle style) {
    if (!OptionSwitches::IsVibrateOn()) return;
    PlatformAPI::API().Vibrate(milliseconds, static_cast<int32_t>(style));
}
