/*
 * Supplies clock readings, duration texts, vibration and text shortening as stateless helpers.
 */
#include "game/classes1/race/RaceUtils.h"

#include <algorithm>

#include "engine/base/DateTime.h"
#include "engine/base/Format.h"
#include "engine/base/Text.h"
#include "platform/PlatformAPI.h"

using Com::Vantor::Platform::PlatformAPI;

// Ticks are 100 nanoseconds, so 10,000 make a millisecond; the subtraction moves the start to
// 1970.
int64_t ClockUtils::NowMilliseconds() { return (engine::DateTime::UtcNow().Ticks() - 621355968000000000LL) / 10000; }

// Whole hours are dropped: 3,725 seconds, or 1:02:05, gives "02:05".
std::string ClockUtils::FormatMinutesSeconds(int64_t seconds) {
    const engine::TimeSpan span = engine::TimeSpan::FromSeconds(static_cast<double>(seconds));
    return engine::Format("{0:D2}:{1:D2}", span.Minutes(), span.Seconds());
}

// For example, 93,784 seconds gives "1D.02H.03'04S".
std::string ClockUtils::FormatDaysHoursMinutesSeconds(int64_t seconds) {
    const engine::TimeSpan span = engine::TimeSpan::FromSeconds(static_cast<double>(seconds));
    return engine::Format("{0:D}D.{1:D2}H.{2:D2}'{3:D2}S", span.Days(), span.Hours(), span.Minutes(), span.Seconds());
}

void RaceUtils::Vibrate(int32_t value) { PlatformAPI::API().Vibrate(value); }

std::string RaceUtils::Truncate(std::string_view text, int32_t maximum) {
    const int length = engine::text::Length(text);
    // A negative maximum counts as 0, which leaves just the dots for a non-empty text. The dots
    // come on top of the maximum: "harvest" cut to 5 gives "harve...".
    const int keep = std::clamp<int>(maximum, 0, length);
    if (keep == length) return std::string(text);
    std::size_t cut = engine::text::ByteOffset(text, keep);
    // ByteOffset of a pair's second unit is the pair's start: the pair stays out whole.
    return std::string(text.substr(0, cut)) + "...";
}
