#pragma once
// Device vibration: the platform vibrates for the given milliseconds while the vibration option
// is on (the device takes no style); the latest pulses are kept, with the style asked for.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/RecentRecord.h"

namespace engine::tween {
class Sequence;
}

class Haptics {
public:
    enum class Style { Soft, Light, Medium, Heavy, Rigid };
    struct Pulse {
        int32_t strength;
        Style style;
    };
    // Asks the platform to vibrate for `ms` milliseconds while the player's vibration setting is
    // on (kept as a pulse of that strength); nothing otherwise.
    static void Vibrate(int32_t ms, Style style = Style::Soft);
    static void VibrateMs(int32_t ms) { Vibrate(ms, Style::Soft); }
    // `count` pulses over `totalSeconds`: the first at once, then one every totalSeconds / count;
    // each runs `action` (when given), then VibrateMs(20). Starts by itself; the caller may kill it.
    static std::shared_ptr<engine::tween::Sequence> PulseSequence(int32_t count, float totalSeconds, std::function<void()> action);
    static constexpr size_t kPulsesKept = 256;
    static inline engine::RecentRecord<Pulse> pulses{kPulsesKept};
};
