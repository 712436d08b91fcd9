#pragma once
// Vibration feedback through the platform, only while the player's vibration option is on.
#include <cstdint>

enum class HapticStyle : int32_t { Light = 0, Medium = 1, Heavy = 2, Soft = 3, Rigid = 4 };

class HapticKit {
public:
    static void Vibrate(int32_t milliseconds, HapticStyle style);
};
