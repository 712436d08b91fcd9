#pragma once
// Small helpers of the race and of other views: the wall clock in Unix milliseconds and seconds
// with two duration formats, a text cut to a number of characters, and the device's vibration.
#include <cstdint>
#include <string>
#include <string_view>

class ClockUtils {
public:
    static int64_t NowMilliseconds();
    static int64_t NowSeconds() { return NowMilliseconds() / 1000; }
    // Minutes and seconds components, "{0:D2}:{1:D2}" (hours and days not shown).
    static std::string FormatMinutesSeconds(int64_t seconds);
    // "{0:D}D.{1:D2}H.{2:D2}'{3:D2}S".
    static std::string FormatDaysHoursMinutesSeconds(int64_t seconds);
};

class RaceUtils {
public:
    static void Vibrate(int32_t value);
    // The first `maximum` characters (UTF-16 units) and "..." when the text is longer; a
    // character outside the basic plane that does not fit whole is left out, never split.
    static std::string Truncate(std::string_view text, int32_t maximum);
};
