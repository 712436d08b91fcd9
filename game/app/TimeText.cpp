/*
 * Turns second counts into display text by integer division and remainder, dropping whatever is
 * smaller than the units shown. The clock has fixed separators, while the duration takes each
 * unit's wording from the localisation. LogKit is independent of both.
 */
#include "game/app/TimeText.h"

#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "engine/l10n/Localization.h"

namespace {

// A unit without a text of its own is empty.
std::string Unit(const char* key, int32_t n) {
    if (!engine::Localization::Find(key)) return {};
    return engine::Localization::Format(key, engine::Format("{0:0}", n));
}

std::string Join(const std::string& a, const std::string& b) { return a + " " + b; }

}  // namespace

std::string TimeText::FormatClock(int32_t seconds) {
    if (seconds < 3600) return engine::Format("{0}:{1:00}", seconds / 60, seconds % 60);
    // 3725 gives "1:02": 3725 / 3600 = 1 and 62 % 60 = 2, the last 5 seconds being dropped.
    return engine::Format("{0}:{1:00}", seconds / 3600, seconds / 60 % 60);
}

std::string TimeText::FormatDuration(int32_t s) {
    const int32_t days = s / 86400, hours = s / 3600 % 24, minutes = s / 60 % 60, secs = s % 60;
    if (s >= 86400) {
        const std::string d = Unit("label_common_time_day", days);
        // 90000 is one day and one hour; 86460 shows the day alone, its minute being too small a
        // unit.
        return hours == 0 ? d : Join(d, Unit("label_common_time_hour", hours));
    }
    if (hours >= 1) {
        const std::string h = Unit("label_common_time_hour", hours);
        return minutes == 0 ? h : Join(h, Unit("label_common_time_min", minutes));
    }
    if (minutes == 0) return Unit("label_common_time_second", secs);
    const std::string m = Unit("label_common_time_min", minutes);
    return secs == 0 ? m : Join(m, Unit("label_common_time_second", secs));
}

void LogKit::Log(const std::string& text) { engine::Log::Info(text); }

void LogKit::LogLong(engine::LogLevel type, const std::string& text) {
    // 2500 characters go out as 1000, 1000 and 500; an empty text writes nothing.
    for (size_t at = 0; at < text.size(); at += kPiece) engine::Log::Write(type, std::string_view(text).substr(at, kPiece));
}
