#pragma once
// Wall clock in Unix milliseconds and seconds (the engine's device clock, so a manual clock
// drives it in tests) and the two duration formats.
#include <cstdint>
#include <string>

class ClockUtils {
public:
    static int64_t NowMilliseconds();
    static int64_t NowSeconds() { return NowMilliseconds() / 1000; }
    // "{0:D2}:{1:D2}": the minutes and seconds components (3725 s give "02:05"); below 0 as 0.
    static std::string FormatMinutesSeconds(int64_t seconds);
    // "{0:D}D.{1:D2}H.{2:D2}'{3:D2}S".
    static std::string FormatDaysHoursMinutesSeconds(int64_t seconds);
};
