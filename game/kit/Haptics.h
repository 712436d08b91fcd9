#pragma once
// Device vibration (least form: each vibration recorded with its strength and style; nothing while
// the vibration option is off).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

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
    static void Vibrate(int32_t strength, Style style = Style::Soft) {
        if (enabled) pulses.push_back({strength, style});
    }
    // Asks the platform to vibrate for `ms` milliseconds while the player's vibration setting is
    // on (recorded as a pulse of that strength); nothing otherwise.
    static void VibrateMs(int32_t ms);
    // `count` pulses over `totalSeconds`: the first at once, then one every totalSeconds / count;
    // each runs `action` (when given), then VibrateMs(20). Starts by itself; the caller may kill it.
    static std::shared_ptr<engine::tween::Sequence> PulseSequence(int32_t count, float totalSeconds, std::function<void()> action);
    static inline bool enabled = true;
    static inline std::vector<Pulse> pulses;
};
