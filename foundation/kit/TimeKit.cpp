/*
 * Supplies server and device time, converts Unix seconds to dates and day counts, and formats
 * durations and ages as text. Server time goes through hooks that the program installs; until then
 * reads fall back to the device clock and writes are dropped. Most duration formatters take their
 * fields from Split and differ in which units they show and whether hours wrap at a day. The two
 * age formatters return a key, with a number after a comma where one is needed.
 */
#include "foundation/kit/TimeKit.h"

#include <cmath>

#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {
struct Hooks {
    std::function<int64_t()> serverTimeGetter;
    std::function<void(int64_t)> serverTimeSetter;
    std::function<bool()> isSyncedTimeFunc;
};
Hooks& H() {
    // A function-local static is built on first use, so hooks can be installed even during the
    // start-up of other static objects.
    static Hooks hooks;
    return hooks;
}

// Field d holds whole days, H all hours including those of the days, h the hours left within the
// day, m minutes and c seconds.
struct Parts {
    int64_t d, H, h, m, c;
};
// 93784 seconds give d 1, H 26, h 2, m 3 and c 4. Division truncates toward zero, so a negative
// input yields fields that are zero or negative.
Parts Split(int64_t s) {
    Parts p;
    p.d = s / 86400;
    p.H = s / 3600;
    p.h = p.H - 24 * p.d;
    p.m = s / 60 - 60 * p.H;
    p.c = s % 60;
    return p;
}

// Rounds toward negative infinity where plain division rounds toward zero: -90 by 60 gives -2, not
// -1. The divisor must not be 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
}  // namespace

void TimeKit::SetupServerTimeGetter(std::function<int64_t()> getter) { H().serverTimeGetter = std::move(getter); }
void TimeKit::SetupServerTimeSetter(std::function<void(int64_t)> setter) { H().serverTimeSetter = std::move(setter); }
void TimeKit::SetupIsSyncedTime(std::function<bool()> test) { H().isSyncedTimeFunc = std::move(test); }

void TimeKit::ResetHooks() { H() = Hooks{}; }

int64_t TimeKit::GetServerTime() {
    if (!H().serverTimeGetter) {
        engine::Log::Error("server time getter error, please setup");
        return GetCurrentUnixTimeStamp();
    }
    return H().serverTimeGetter();
}

void TimeKit::SetServerTime(int64_t unixSeconds) {
    if (H().serverTimeSetter) H().serverTimeSetter(unixSeconds);
}

// Counts as not synced until a test is installed.
bool TimeKit::IsSyncedTime() { return H().isSyncedTimeFunc ? H().isSyncedTimeFunc() : false; }

int64_t TimeKit::GetCurrentUnixTimeStamp() { return engine::Time::DeviceUnixMillis() / 1000; }
int64_t TimeKit::GetCurrentUnixTimeStampMil() { return engine::Time::DeviceUnixMillis(); }

engine::DateTime TimeKit::UnixTimeStampToDateTimeUTC(double seconds) { return engine::DateTime::UnixEpoch.AddSeconds(seconds); }

engine::DateTime TimeKit::UnixTimeStampToDateTimeLocal(double seconds) {
    return engine::DateTime::UnixEpoch.ToLocalTime().AddSeconds(seconds);
}

int64_t TimeKit::TotalSeconds(const engine::DateTime& time) {
    // Whole seconds; a fraction is cut off.
    return (time.Ticks() - engine::DateTime::UnixEpochTicks) / engine::TimeSpan::TicksPerSecond;
}

// At an exact day boundary the result is a full day, not 0. For a day of 86400 seconds, 90000 is
// 3600 into the day and leaves 82800.
int32_t TimeKit::CalculateDailyRemainTime(int32_t currentTime) { return timeOfDay_ - currentTime % timeOfDay_; }

bool TimeKit::IsSameDayTimestamp(double a, double b) {
    // Days are counted from the epoch, so they change at UTC midnight and not at local midnight.
    return static_cast<int64_t>(a / timeOfDay_) == static_cast<int64_t>(b / timeOfDay_);
}

// Counts full day lengths elapsed, while CalculateWholeDays counts day boundaries crossed. With
// 86400-second days, 86000 to 87000 gives 0 here and 1 there. Both return 0 when the end is not
// after the start.
int64_t TimeKit::CalculateDays(int64_t endTimestamp, int64_t startTimestamp) {
    if (startTimestamp >= endTimestamp) return 0;
    return (endTimestamp - startTimestamp) / timeOfDay_;
}

int64_t TimeKit::CalculateWholeDays(int64_t endTimestamp, int64_t startTimestamp) {
    if (startTimestamp >= endTimestamp) return 0;
    return endTimestamp / timeOfDay_ - startTimestamp / timeOfDay_;
}

std::string TimeKit::TimeFormatInMinSec(int64_t timeLeft) {
    // Minutes are not capped at an hour: 3725 gives "62:05". Rounding down keeps the seconds in
    // 0..59 for negative input too.
    const int64_t M = static_cast<int64_t>(std::floor(static_cast<double>(timeLeft) / 60.0));
    return engine::Format("{0:00}:{1:00}", M, timeLeft - 60 * M);
}

std::string TimeKit::TimeFormatInHrsMinSec(int64_t seconds) {
    Parts p = Split(seconds);
    // Uses total hours, so 93784 reads "26:03:04" and no day is lost.
    return engine::Format("{0:00}:{1:00}:{2:00}", p.H, p.m, p.c);
}

std::string TimeKit::TimeFormatInHrsMin(int64_t seconds) {
    Parts p = Split(seconds);
    return engine::Format("{0:00}:{1:00}", p.H, p.m);
}

std::string TimeKit::TimeFormatInHrsMinString(int64_t seconds) {
    Parts p = Split(seconds);
    return engine::Format("{0}h {1}min", p.H, p.m);
}

std::string TimeKit::TimeFormatInDayHrsMinSec(int64_t seconds) {
    Parts p = Split(seconds);
    // From one day on the seconds give way to the day count: 93784 reads "1d 02h:03m".
    // TimeLeftFormatInCountDown keeps them.
    if (seconds >= 86400) return engine::Format("{0:0}d {1:00}h:{2:00}m", p.d, p.h, p.m);
    return engine::Format("{0:00}h:{1:00}m:{2:00}s", p.h, p.m, p.c);
}

std::string TimeKit::TimeLeftFormatInCountDown(int64_t seconds) {
    Parts p = Split(seconds);
    if (seconds < 86400) return engine::Format("{0:00}:{1:00}:{2:00}", p.h, p.m, p.c);
    return engine::Format("{0:0}d {1:00}:{2:00}:{3:00}", p.d, p.h, p.m, p.c);
}

std::string TimeKit::TimeFormationInYearMonthDay(int64_t unixSeconds) {
    engine::DateTime t = UnixTimeStampToDateTimeUTC(static_cast<double>(unixSeconds));
    return engine::Format("{0}/{1}/{2}", t.Year(), t.Month(), t.Day());
}

// Shows the two largest units at most, cuts off the rest and omits a zero second unit: 7200 gives
// "2h", 3725 gives "1h 2m" and 0 gives "0s".
std::string TimeKit::TimeLeftFormat(int64_t s) {
    Parts p = Split(s);
    if (s >= 86400) {
        if (p.h < 1) return engine::Format("{0:0}d", p.d);
        return engine::Format("{0:0}d {1:0}h", p.d, p.h);
    }
    if (p.H >= 1) {
        if (p.m < 1) return engine::Format("{0:0}h", p.H);
        return engine::Format("{0:0}h {1:0}m", p.H, p.m);
    }
    if (p.m < 1) return engine::Format("{0:0}s", p.c);
    if (p.c < 1) return engine::Format("{0:0}m", p.m);
    return engine::Format("{0:0}m {1:0}s", p.m, p.c);
}

// Rounds up where TimeLeftFormat cuts off, so 30 seconds left read "0h 1m". From one day on,
// started minutes add an hour and seconds alone are ignored.
std::string TimeKit::TimeLeftFormatSimple(int64_t s) {
    Parts p = Split(s);
    int64_t d = p.d, h = p.h, m = p.m, c = p.c;
    if (d >= 1) {
        if (m > 0) h += 1;
    } else if (c >= 1) {
        m += 1;
    }
    if (c == 60) m += 1;
    // Minutes must carry before hours: 86399 goes from 23h 60m to 24h 0m and then to "1d".
    if (m == 60) {
        m = 0;
        h += 1;
    }
    if (h == 24) {
        h = 0;
        d += 1;
    }
    if (d >= 1 && h < 1) return engine::Format("{0:0}d", d);
    if (d >= 1) return engine::Format("{0:0}d {1:0}h", d, h);
    if (m < 1) return engine::Format("{0:0}h", h);
    return engine::Format("{0:0}h {1:0}m", h, m);
}

std::optional<std::string> TimeKit::AgoFormat(int64_t lastTime, int64_t currentTime) {
    engine::TimeSpan span = UnixTimeStampToDateTimeUTC(static_cast<double>(currentTime)) -
                            UnixTimeStampToDateTimeUTC(static_cast<double>(lastTime));
    const int64_t D = span.Days();
    const int64_t S = static_cast<int64_t>(span.TotalSeconds());
    // No text for more than 30 days, or for a time a full day or more ahead. A smaller lead
    // truncates to day 0 and falls into "just_now" through its negative seconds.
    if (D > 30 || D < 0) return std::nullopt;
    // Means 24 to 48 hours ago, not the previous calendar day.
    if (D == 1) return std::string("yesterday");
    if (D == 0) {
        if (S < 60) return std::string("just_now");
        if (S < 120) return std::string("1_minute_ago");
        if (S < 3600) return engine::Format("minutes_ago_format,{0}", FloorDiv(S, 60));
        if (S < 7200) return std::string("1_hour_ago");
        return engine::Format("hour_ago_format,{0}", FloorDiv(S, 3600));
    }
    if (D <= 6) return engine::Format("days_ago_format,{0}", D);
    // Weeks round up: 7 days give 1, 8 give 2 and 30 give 5.
    return engine::Format("weeks_ago_format,{0}", (D + 6) / 7);
}

std::string TimeKit::AgoFormatII(int64_t lastTime, int64_t currentTime) {
    engine::TimeSpan span = UnixTimeStampToDateTimeUTC(static_cast<double>(currentTime)) -
                            UnixTimeStampToDateTimeUTC(static_cast<double>(lastTime));
    const int64_t D = span.Days();
    const int64_t S = static_cast<int64_t>(span.TotalSeconds());
    // Also catches every time in the future, so unlike AgoFormat there is a text for any input.
    if (S < 3600) return "just_now";
    if (S < 86400) return engine::Format("hour_ago_format,{0}", FloorDiv(S, 3600));
    // Caps the count at 7, so 30 days ago still reads as 7.
    int64_t days = D < 1 ? 1 : (D > 7 ? 7 : D);
    return engine::Format("days_ago_format,{0}", days);
}
