/*
 * Reads the device clock and prints second counts through small stack buffers.
 */
#include "game/kit/ClockUtils.h"

#include <cstdio>

#include "engine/core/Time.h"

int64_t ClockUtils::NowMilliseconds() { return engine::Time::DeviceUnixMillis(); }

std::string ClockUtils::FormatMinutesSeconds(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char b[16];
    // Hours are dropped, so 3600 s gives "00:00".
    std::snprintf(b, sizeof b, "%02d:%02d", static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return b;
}

std::string ClockUtils::FormatDaysHoursMinutesSeconds(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char b[48];
    // Only the days are unbounded: 90061 s is one of each unit and gives "1D.01H.01'01S".
    std::snprintf(b, sizeof b, "%lldD.%02dH.%02d'%02dS", static_cast<long long>(seconds / 86400),
                  static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return b;
}
