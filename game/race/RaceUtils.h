#pragma once
// Small helpers of the race and of other views: a text cut to a number of characters and the
// device's vibration. The wall clock and its duration formats are ClockUtils.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/kit/ClockUtils.h"

class RaceUtils {
public:
    static void Vibrate(int32_t value);
    // The first `maximum` characters (UTF-16 units) and "..." when the text is longer; a
    // character outside the basic plane that does not fit whole is left out, never split.
    static std::string Truncate(std::string_view text, int32_t maximum);
};
