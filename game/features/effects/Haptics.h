#pragma once
// Device vibration (least form: each vibration recorded with its strength and style; nothing while
// the vibration option is off).
#include <cstdint>
#include <vector>

class Haptics {
public:
    enum class Style { Soft, Light, Medium, Heavy };
    struct Pulse {
        int32_t strength;
        Style style;
    };
    static void Vibrate(int32_t strength, Style style = Style::Soft) {
        if (enabled) pulses.push_back({strength, style});
    }
    static inline bool enabled = true;
    static inline std::vector<Pulse> pulses;
};
