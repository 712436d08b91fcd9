/*
 * Records each allowed pulse and sends its length to the platform; a pulse sequence comes back
 * through the same path, so the vibration option is read at every pulse.
 */
#include "game/kit/Haptics.h"

#include "engine/tween/Tween.h"
#include "game/kit/OptionSwitches.h"
#include "platform/PlatformAPI.h"

void Haptics::Vibrate(int32_t ms, Style style) {
    if (!OptionSwitches::IsVibrateOn()) return;
    pulses.push_back({ms, style});
    Com::Vantor::Platform::PlatformAPI::API().Vibrate(ms);
}

std::shared_ptr<engine::tween::Sequence> Haptics::PulseSequence(int32_t count, float totalSeconds, std::function<void()> action) {
    auto sequence = engine::tween::NewSequence();
    // With count 4 over 2 seconds the gap is 0.5, so the pulses fall at 0, 0.5, 1 and 1.5.
    const float gap = count > 0 ? totalSeconds / float(count) : 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) sequence->AppendInterval(gap);
        sequence->AppendCallback([action] {
            if (action) action();
            VibrateMs(20);
        });
    }
    return sequence;
}
