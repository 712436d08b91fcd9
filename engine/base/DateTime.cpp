/*
 * Implements durations and calendar dates as 64-bit tick counts, dates counting from 0001-01-01.
 * Constructors and factories check their parts and reduce them to ticks; DateParts goes the other
 * way, and the calendar getters, the month arithmetic and the formatter build on it. Arithmetic
 * throws when a result leaves the range, whereas conversion between local and universal time
 * clamps to it. Text output first expands a one-letter standard format into a pattern from the
 * CultureInfo, then walks that pattern specifier by specifier.
 */
#include "engine/base/DateTime.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/base/CultureInfo.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Entry m is the number of days before the month after m, so month m has days[m] - days[m - 1]
// days: March is 90 - 59 = 31. The 13th entry makes this work for December.
constexpr int32_t kDaysToMonth365[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int32_t kDaysToMonth366[] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
// Bounds the argument of the Add methods that take a double. Multiplied by the ticks per
// millisecond it still fits in int64_t.
constexpr int64_t kMaxMillis = int64_t{3'652'059} * 86'400'000;  // days to year 10000
constexpr int64_t kUnixEpochSeconds = DateTime::UnixEpochTicks / TimeSpan::TicksPerSecond;

[[noreturn]] void ThrowSpanTooLong() {
    throw OverflowException("TimeSpan overflowed because the duration is too long.");
}
[[noreturn]] void ThrowBadDate() {
    throw ArgumentOutOfRangeException("Year, Month, and Day parameters describe an un-representable DateTime.");
}
[[noreturn]] void ThrowBadTime() {
    throw ArgumentOutOfRangeException("Hour, Minute, and Second parameters describe an un-representable DateTime.");
}
[[noreturn]] void ThrowDateArithmetic() {
    throw ArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.");
}

// Shared by the From factories and the scaling operators. The cast drops any fraction of a tick
// towards zero.
TimeSpan Interval(double value, double scale) {
    if (std::isnan(value)) throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    const double ticks = value * scale;
    // The constant is 2^63, the nearest double to INT64_MAX. Infinities fail these tests and
    // throw.
    if (!(ticks <= 9.2233720368547758e18) || !(ticks >= -9.2233720368547758e18)) ThrowSpanTooLong();
    // Exactly 2^63 does not fit in int64_t and the cast would be undefined, so it becomes
    // MaxValue. The lower bound, -2^63, does fit and needs no such case.
    if (ticks >= 9.2233720368547758e18) return TimeSpan::MaxValue;
    return TimeSpan(static_cast<int64_t>(ticks));
}

// Counts whole days since 0001-01-01. For 2000-03-01, y is 1999, so the years give 729635 + 499 -
// 19 + 4 = 730119 days; 60 days lie before March and day - 1 is 0, so n is 730179.
int64_t DateToTicks(int32_t year, int32_t month, int32_t day) {
    // Year and month are checked first, since IsLeapYear would throw a different message and the
    // month indexes the table.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) ThrowBadDate();
    const int32_t* days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    if (day > days[month] - days[month - 1]) ThrowBadDate();
    const int64_t y = year - 1;
    const int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * TimeSpan::TicksPerDay;
}

// Hour 24 and second 60 are rejected; midnight at the end of a day is hour 0 of the next.
int64_t TimeToTicks(int32_t hour, int32_t minute, int32_t second) {
    if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60) ThrowBadTime();
    return (int64_t{hour} * 3600 + int64_t{minute} * 60 + second) * TimeSpan::TicksPerSecond;
}

// Used where an offset is applied, so converting a value near either end of the range saturates
// instead of throwing.
int64_t Clamp(int64_t ticks) {
    if (ticks < 0) return 0;
    if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
    return ticks;
}

// Indexed by the numeric DayOfWeek, so Sunday must stay first. The month tables are indexed by
// month - 1.
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kDayAbbrev[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kMonthAbbrev[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Pads with zeros to minDigits but never shortens a longer number: 7 with two digits is "07", 2024
// with three is "2024".
void AppendNumber(std::string& out, int64_t value, int minDigits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", minDigits, static_cast<long long>(value));
    out += buf;
}

[[noreturn]] void ThrowBadFormat() { throw FormatException("Input string was not in a correct format."); }

}  // namespace

// ---- TimeSpan ----

TimeSpan::TimeSpan(int32_t hours, int32_t minutes, int32_t seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

// The parts need not be normalised and may differ in sign: 25 hours is one day and one hour.
TimeSpan::TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) {
    // 128 bits are needed because the largest int32_t count of days, in ticks, is far beyond
    // int64_t. The range is checked before the value is narrowed.
    const __int128 ms =
        (static_cast<__int128>(days) * 3600 * 24 + static_cast<__int128>(hours) * 3600 + int64_t{minutes} * 60 + seconds) *
            1000 +
        milliseconds;
    const __int128 ticks = ms * TicksPerMillisecond;
    if (ticks > std::numeric_limits<int64_t>::max() || ticks < std::numeric_limits<int64_t>::min())
        throw ArgumentOutOfRangeException("TimeSpan overflowed because the duration is too long.");
    ticks_ = static_cast<int64_t>(ticks);
}

// Fractions are kept down to the tick, so FromHours(1.5) is 90 minutes.
TimeSpan TimeSpan::FromDays(double value) { return Interval(value, static_cast<double>(TicksPerDay)); }
TimeSpan TimeSpan::FromHours(double value) { return Interval(value, static_cast<double>(TicksPerHour)); }
TimeSpan TimeSpan::FromMinutes(double value) { return Interval(value, static_cast<double>(TicksPerMinute)); }
TimeSpan TimeSpan::FromSeconds(double value) { return Interval(value, static_cast<double>(TicksPerSecond)); }
TimeSpan TimeSpan::FromMilliseconds(double value) { return Interval(value, static_cast<double>(TicksPerMillisecond)); }

// Clamped to the whole milliseconds that fit in the tick range, so that FromMilliseconds accepts
// the result even for MinValue and MaxValue.
double TimeSpan::TotalMilliseconds() const noexcept {
    const double ms = static_cast<double>(ticks_) / TicksPerMillisecond;
    constexpr double kMax = static_cast<double>(INT64_MAX / TicksPerMillisecond);
    constexpr double kMin = static_cast<double>(INT64_MIN / TicksPerMillisecond);
    if (ms > kMax) return kMax;
    if (ms < kMin) return kMin;
    return ms;
}

// Signed overflow is undefined in C++, so the builtin tests for it instead of checking the sum
// afterwards.
TimeSpan TimeSpan::Add(TimeSpan other) const {
    int64_t r;
    if (__builtin_add_overflow(ticks_, other.ticks_, &r)) ThrowSpanTooLong();
    return TimeSpan(r);
}
TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    int64_t r;
    if (__builtin_sub_overflow(ticks_, other.ticks_, &r)) ThrowSpanTooLong();
    return TimeSpan(r);
}
TimeSpan TimeSpan::Negate() const {
    // INT64_MIN has no positive counterpart; Duration guards against the same value.
    if (ticks_ == INT64_MIN) throw OverflowException("Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan(-ticks_);
}
TimeSpan TimeSpan::Duration() const {
    if (ticks_ == INT64_MIN) ThrowSpanTooLong();
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}
// Rounds to the nearest tick, halves away from zero: 3 ticks * 0.5 is 1.5 and gives 2. The product
// is computed in double, so spans beyond 2^53 ticks can lose their lowest digits.
TimeSpan TimeSpan::operator*(double factor) const {
    if (std::isnan(factor)) throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    const double ticks = std::round(static_cast<double>(ticks_) * factor);
    return Interval(ticks, 1.0);
}
TimeSpan TimeSpan::operator/(double divisor) const {
    if (std::isnan(divisor)) throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    // A zero divisor gives an infinity, which Interval reports as too long, or NaN when the span
    // is zero too, which it rejects as Not-a-Number.
    const double ticks = std::round(static_cast<double>(ticks_) / divisor);
    return Interval(ticks, 1.0);
}

// Writes [-][days.]hh:mm:ss[.fffffff]. One day, one hour, one minute and 1.5 seconds is
// "1.01:01:01.5000000".
std::string TimeSpan::ToString() const {
    std::string out;
    // Adding 1 before negating lets INT64_MIN through without overflow; the 1 is given back in
    // unsigned arithmetic. For -1 this is 0 + 1 = 1.
    uint64_t t = ticks_ < 0 ? static_cast<uint64_t>(-(ticks_ + 1)) + 1 : static_cast<uint64_t>(ticks_);
    if (ticks_ < 0) out.push_back('-');
    const uint64_t days = t / TicksPerDay;
    t %= TicksPerDay;
    if (days) {
        AppendNumber(out, static_cast<int64_t>(days), 1);
        out.push_back('.');
    }
    AppendNumber(out, static_cast<int64_t>(t / TicksPerHour), 2);
    out.push_back(':');
    AppendNumber(out, static_cast<int64_t>(t / TicksPerMinute % 60), 2);
    out.push_back(':');
    AppendNumber(out, static_cast<int64_t>(t / TicksPerSecond % 60), 2);
    // The fraction is left out when zero and otherwise has all 7 digits, trailing zeros included.
    if (const uint64_t fraction = t % TicksPerSecond) {
        out.push_back('.');
        AppendNumber(out, static_cast<int64_t>(fraction), 7);
    }
    return out;
}

// ---- DateTime ----

void DateTime::ThrowTicksOutOfRange() {
    throw ArgumentOutOfRangeException("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
}
DateTime::DateTime(int32_t year, int32_t month, int32_t day, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day)), kind_(kind) {}
DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second)), kind_(kind) {}
DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   int32_t millisecond, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second)), kind_(kind) {
    // Runs after the initialiser list, so a bad date or time is reported before a bad millisecond.
    if (millisecond < 0 || millisecond >= 1000)
        throw ArgumentOutOfRangeException("Valid values are between 0 and 999, inclusive. (Parameter 'millisecond')");
    ticks_ += int64_t{millisecond} * TimeSpan::TicksPerMillisecond;
}

// Takes no date: the offset the clock reports at the time of the call is applied to whatever date
// is being converted.
TimeSpan DateTime::LocalOffset() {
    return TimeSpan(int64_t{Time::Clock().LocalOffsetSeconds()} * TimeSpan::TicksPerSecond);
}

// The clock is read in milliseconds, so finer digits are zero. Now and Today derive from this
// value.
DateTime DateTime::UtcNow() { return FromUnixMillis(Time::Clock().UnixMillis()); }
DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }
DateTime DateTime::Today() { return Now().Date(); }

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    constexpr int64_t kMin = -kUnixEpochSeconds;
    constexpr int64_t kMax = MaxTicks / TimeSpan::TicksPerSecond - kUnixEpochSeconds;
    // Checked before the multiplication below, which could otherwise overflow. The limits are the
    // first and last whole second of years 1 to 9999.
    if (seconds < kMin || seconds > kMax)
        throw ArgumentOutOfRangeException("Valid values are between -62135596800 and 253402300799, inclusive.");
    return DateTime(seconds * TimeSpan::TicksPerSecond + UnixEpochTicks, DateTimeKind::Utc);
}
DateTime DateTime::FromUnixMillis(int64_t ms) {
    constexpr int64_t kMin = -kUnixEpochSeconds * 1000;
    constexpr int64_t kMax = MaxTicks / TimeSpan::TicksPerMillisecond - kUnixEpochSeconds * 1000;
    if (ms < kMin || ms > kMax)
        throw ArgumentOutOfRangeException("Valid values are between -62135596800000 and 253402300799999, inclusive.");
    return DateTime(ms * TimeSpan::TicksPerMillisecond + UnixEpochTicks, DateTimeKind::Utc);
}
// Any kind other than Utc is taken as local time, Unspecified included.
int64_t DateTime::ToUnixSeconds() const {
    const int64_t utc = kind_ == DateTimeKind::Utc ? ticks_ : Clamp(ticks_ - LocalOffset().Ticks());
    // Divides before subtracting the epoch. ticks are never negative, so this rounds down on both
    // sides of 1970: half a second before the epoch gives -1, not 0.
    return utc / TimeSpan::TicksPerSecond - kUnixEpochSeconds;
}
int64_t DateTime::ToUnixMillis() const {
    const int64_t utc = kind_ == DateTimeKind::Utc ? ticks_ : Clamp(ticks_ - LocalOffset().Ticks());
    return utc / TimeSpan::TicksPerMillisecond - kUnixEpochSeconds * 1000;
}

// Peels off whole cycles of 400, 100, 4 and 1 years from the zero-based day number. It yields all
// three parts in one pass, so code needing more than one should call it directly instead of Year,
// Month and Day.
void DateTime::DateParts(int32_t& year, int32_t& month, int32_t& day) const {
    int32_t n = static_cast<int32_t>(ticks_ / TimeSpan::TicksPerDay);
    const int32_t y400 = n / 146097;
    n -= y400 * 146097;
    int32_t y100 = n / 36524;
    // The last day of a 400-year cycle divides to 4, one past the last century. For 2000-12-31, n
    // is 146096 and 146096 / 36524 is 4, so it is put back to 3.
    if (y100 == 4) y100 = 3;
    n -= y100 * 36524;
    const int32_t y4 = n / 1461;
    n -= y4 * 1461;
    int32_t y1 = n / 365;
    // The same correction for day 366 of a leap year: 1460 / 365 is 4.
    if (y1 == 4) y1 = 3;
    year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    n -= y1 * 365;
    // The fourth year of a group is leap, except in the last group of a century (y4 is 24) unless
    // that century closes the 400 years. So 1900 is not leap and 2000 is.
    const bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
    const int32_t* days = leap ? kDaysToMonth366 : kDaysToMonth365;
    // n / 32 never overshoots the month, so the loop only has to move up. In a common year n = 59
    // starts at month 2, and as 59 >= 59 it moves on to 3, giving 1 March. The last table entry
    // exceeds n and ends the loop.
    int32_t m = (n >> 5) + 1;
    while (n >= days[m]) ++m;
    month = m;
    day = n - days[m - 1] + 1;
}

int32_t DateTime::Year() const {
    int32_t y, m, d;
    DateParts(y, m, d);
    return y;
}
int32_t DateTime::Month() const {
    int32_t y, m, d;
    DateParts(y, m, d);
    return m;
}
int32_t DateTime::Day() const {
    int32_t y, m, d;
    DateParts(y, m, d);
    return d;
}
// One-based: 1 January is 1.
int32_t DateTime::DayOfYear() const {
    int32_t y, m, d;
    DateParts(y, m, d);
    return (IsLeapYear(y) ? kDaysToMonth366 : kDaysToMonth365)[m - 1] + d;
}

bool DateTime::IsLeapYear(int32_t year) {
    if (year < 1 || year > 9999) throw ArgumentOutOfRangeException("Year must be between 1 and 9999.");
    return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0);
}
int32_t DateTime::DaysInMonth(int32_t year, int32_t month) {
    if (month < 1 || month > 12) throw ArgumentOutOfRangeException("Month must be between one and twelve.");
    const int32_t* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

// Numbers the week under the given rule. The two rules other than FirstDay can assign early
// January to the last week of the previous year.
int32_t DateTime::WeekOfYear(CalendarWeekRule rule, DayOfWeek firstDayOfWeek) const {
    const int32_t first = static_cast<int32_t>(firstDayOfWeek);
    if (first < 0 || first > 6) throw ArgumentOutOfRangeException("firstDayOfWeek");
    const int32_t dayOfYear = DayOfYear() - 1;
    // The weekday of 1 January, modulo 7. It can be as low as -6, which is why 14 is added before
    // each remainder below.
    const int32_t dayForJan1 = static_cast<int32_t>(GetDayOfWeek()) - (dayOfYear % 7);
    if (rule == CalendarWeekRule::FirstDay) {
        // The number of days by which 1 January follows the start of its week. On Sunday
        // 2024-01-07 with Sunday first, dayForJan1 is -6 and offset 1, so (6 + 1) / 7 + 1 is week
        // 2.
        const int32_t offset = (dayForJan1 - first + 14) % 7;
        return (dayOfYear + offset) / 7 + 1;
    }
    if (rule != CalendarWeekRule::FirstFullWeek && rule != CalendarWeekRule::FirstFourDayWeek)
        throw ArgumentOutOfRangeException("rule");
    const int32_t fullDays = rule == CalendarWeekRule::FirstFullWeek ? 7 : 4;
    // Days from 1 January to the first start of a week.
    int32_t offset = (first - dayForJan1 + 14) % 7;
    // If the days before that start are enough for the rule, they form week 1, which then began in
    // December. With Monday first and 1 January a Thursday, offset is 4 and becomes -3. For
    // FirstFullWeek this never applies, as offset stays below 7.
    if (offset != 0 && offset >= fullDays) offset -= 7;
    const int32_t day = dayOfYear - offset;
    if (day >= 0) return day / 7 + 1;
    // The date belongs to the last week of the year before.
    if (Year() == 1) return 1;
    // dayOfYear is zero-based here, so this lands on 31 December of the previous year. Year 1 is
    // answered above because AddDays would throw.
    return AddDays(-(dayOfYear + 1)).WeekOfYear(rule, firstDayOfWeek);
}

// ISO weeks start on Monday and belong to the year that holds their Thursday.
int32_t DateTime::IsoWeekOfYear() const {
    auto weeksInYear = [](int32_t year) {
        // The weekday of 31 December, with Sunday as 0. A year has 53 weeks if it ends on a
        // Thursday, or if the year before ended on a Wednesday so that it starts on one.
        auto p = [](int32_t y) { return (y + y / 4 - y / 100 + y / 400) % 7; };
        return (p(year) == 4 || (year > 1 && p(year - 1) == 3)) ? 53 : 52;
    };
    const int32_t isoDay = (static_cast<int32_t>(GetDayOfWeek()) + 6) % 7 + 1;  // Monday 1 .. Sunday 7
    const int32_t year = Year();
    // Friday 2021-01-01 gives (1 - 5 + 10) / 7 = 0, so it falls in the last week of 2020, week 53.
    // Monday 2024-12-30 gives 53 in a year of 52 weeks and so belongs to week 1.
    const int32_t week = (DayOfYear() - isoDay + 10) / 7;
    if (week < 1) return year > 1 ? weeksInYear(year - 1) : 52;
    if (week > weeksInYear(year)) return 1;
    return week;
}

// Steps back 0 to 6 days: a Wednesday with Monday first gives (3 - 1 + 7) % 7 = 2. Throws through
// AddTicks when the start would fall before year 1.
DateTime DateTime::StartOfWeek(DayOfWeek firstDayOfWeek) const {
    const int32_t diff = (static_cast<int32_t>(GetDayOfWeek()) - static_cast<int32_t>(firstDayOfWeek) + 7) % 7;
    return Date().AddTicks(-int64_t{diff} * TimeSpan::TicksPerDay);
}

// Keeps the kind. The overflow test comes first, as r is only meaningful for the range tests if
// the sum did not wrap.
DateTime DateTime::AddTicks(int64_t value) const {
    int64_t r;
    if (__builtin_add_overflow(ticks_, value, &r) || r < MinTicks || r > MaxTicks) ThrowDateArithmetic();
    return DateTime(r, kind_);
}
DateTime DateTime::Subtract(TimeSpan span) const {
    int64_t r;
    if (__builtin_sub_overflow(ticks_, span.Ticks(), &r) || r < MinTicks || r > MaxTicks) ThrowDateArithmetic();
    return DateTime(r, kind_);
}

namespace {
// Rounds the amount to whole milliseconds, halves away from zero, before adding: 1.0006 seconds is
// 1000.6 + 0.5, cut to 1001 ms. Use AddTicks for anything finer.
DateTime AddScaled(const DateTime& d, double value, int64_t scale) {
    if (std::isnan(value)) throw ArgumentOutOfRangeException("Value to add was out of range. (Parameter 'value')");
    const double ms = value * static_cast<double>(scale) + (value >= 0 ? 0.5 : -0.5);
    // Keeps both the cast and the multiplication by ticks within int64_t. NaN would pass these
    // comparisons, hence the separate test above.
    if (ms <= -static_cast<double>(kMaxMillis) || ms >= static_cast<double>(kMaxMillis))
        throw ArgumentOutOfRangeException("Value to add was out of range. (Parameter 'value')");
    return d.AddTicks(static_cast<int64_t>(ms) * TimeSpan::TicksPerMillisecond);
}
}  // namespace

DateTime DateTime::AddMilliseconds(double value) const { return AddScaled(*this, value, 1); }
DateTime DateTime::AddSeconds(double value) const { return AddScaled(*this, value, 1000); }
DateTime DateTime::AddMinutes(double value) const { return AddScaled(*this, value, 60'000); }
DateTime DateTime::AddHours(double value) const { return AddScaled(*this, value, 3'600'000); }
DateTime DateTime::AddDays(double value) const { return AddScaled(*this, value, 86'400'000); }

// Keeps the time of day and the kind. A day the target month lacks becomes its last day, so 31
// January 2024 plus one month is 29 February, and taking the month off again gives 29 January.
DateTime DateTime::AddMonths(int32_t months) const {
    if (months < -120000 || months > 120000)
        throw ArgumentOutOfRangeException("Months value must be between +/-120000. (Parameter 'months')");
    int32_t y, m, d;
    DateParts(y, m, d);
    const int32_t i = m - 1 + months;
    if (i >= 0) {
        m = i % 12 + 1;
        y += i / 12;
    } else {
        // C++ division truncates towards zero, so negative months need their own formula. January
        // minus one month has i = -1: m is 12 + 0 and y changes by -12 / 12 = -1.
        m = 12 + (i + 1) % 12;
        y += (i - 11) / 12;
    }
    if (y < 1 || y > 9999) ThrowDateArithmetic();
    const int32_t days = DaysInMonth(y, m);
    if (d > days) d = days;
    return DateTime(DateToTicks(y, m, d) + ticks_ % TimeSpan::TicksPerDay, kind_);
}
DateTime DateTime::AddYears(int32_t years) const {
    if (years < -10000 || years > 10000)
        throw ArgumentOutOfRangeException("Years value must be between +/-10000. (Parameter 'years')");
    // The limit of 10000 years matches the 120000 months AddMonths accepts. 29 February becomes 28
    // February in a common year.
    return AddMonths(years * 12);
}

// Unspecified counts as universal time here but as local time in ToUniversalTime, so each call
// shifts such a value.
DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(Clamp(ticks_ + LocalOffset().Ticks()), DateTimeKind::Local);
}
DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    return DateTime(Clamp(ticks_ - LocalOffset().Ticks()), DateTimeKind::Utc);
}

// ---- Text ----

std::string DateTime::ToString() const { return ToString("G"); }

std::string DateTime::ToString(std::string_view format) const { return ToString(format, CultureInfo::InvariantCulture()); }

std::string DateTime::ToString(std::string_view format, const CultureInfo& culture) const {
    if (format.empty()) format = "G";
    // A copy, because the 'U' form replaces it with the universal time. Everything below must read
    // value, not the object itself.
    DateTime value = *this;
    // Declared out here because format becomes a view into it and is read until the end of the
    // method.
    std::string pattern;  // a standard form made of two patterns
    auto join = [&pattern](std::string_view date, std::string_view time) {
        pattern.assign(date).append(" ").append(time);
        return std::string_view(pattern);
    };
    if (format.size() == 1) {
        switch (format[0]) {
            case 'd': format = culture.ShortDatePattern; break;
            case 'D': format = culture.LongDatePattern; break;
            case 'f': format = join(culture.LongDatePattern, culture.ShortTimePattern); break;
            case 'F': format = join(culture.LongDatePattern, culture.LongTimePattern); break;
            case 'g': format = join(culture.ShortDatePattern, culture.ShortTimePattern); break;
            case 'G': format = join(culture.ShortDatePattern, culture.LongTimePattern); break;
            case 'm': case 'M': format = culture.MonthDayPattern; break;
            case 'o': case 'O': format = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK"; break;
            case 'r': case 'R':
                // Only an offset value is converted; a DateTime prints its own clock as GMT.
                format = "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
                break;
            case 's': format = "yyyy'-'MM'-'dd'T'HH':'mm':'ss"; break;
            case 't': format = culture.ShortTimePattern; break;
            case 'T': format = culture.LongTimePattern; break;
            case 'u': format = "yyyy'-'MM'-'dd HH':'mm':'ss'Z'"; break;
            case 'U':
                value = ToUniversalTime();
                format = join(culture.LongDatePattern, culture.LongTimePattern);
                break;
            case 'y': case 'Y': format = culture.YearMonthPattern; break;
            // A single letter is always taken as a standard form, so "H" alone throws; "%H" prints
            // the hour.
            default: ThrowBadFormat();
        }
    }
    int32_t year, month, day;
    value.DateParts(year, month, day);
    const int64_t ticks = value.ticks_;
    const int32_t hour = value.Hour();
    std::string out;
    out.reserve(format.size() + 16);
    // Length of the run of equal characters starting at i, which selects the form of a specifier.
    auto repeat = [&](size_t i) {
        size_t n = 1;
        while (i + n < format.size() && format[i + n] == format[i]) ++n;
        return n;
    };
    // digitsForm follows the count of 'z': 1 gives "+5", 2 gives "+05", 3 gives "+05:30".
    auto appendOffset = [&](int digitsForm) {
        // A Utc value's offset is zero; Local and Unspecified values print the local offset.
        int64_t offsetTicks = value.kind_ == DateTimeKind::Utc ? 0 : LocalOffset().Ticks();
        out.push_back(offsetTicks < 0 ? '-' : '+');
        if (offsetTicks < 0) offsetTicks = -offsetTicks;
        const int64_t h = offsetTicks / TimeSpan::TicksPerHour;
        const int64_t mi = offsetTicks / TimeSpan::TicksPerMinute % 60;
        AppendNumber(out, h, digitsForm == 1 ? 1 : 2);
        if (digitsForm >= 3) {
            out.push_back(':');
            AppendNumber(out, mi, 2);
        }
    };
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        size_t n = 1;
        switch (c) {
            case 'y':
                n = repeat(i);
                // In 2005 "y" gives "5" and "yy" gives "05"; longer runs print the full year,
                // padded to the run's length.
                if (n <= 2)
                    AppendNumber(out, year % 100, static_cast<int>(n));
                else
                    AppendNumber(out, year, static_cast<int>(n));
                break;
            case 'M':
                n = repeat(i);
                if (n <= 2)
                    AppendNumber(out, month, static_cast<int>(n));
                else
                    out += n == 3 ? kMonthAbbrev[month - 1] : kMonthNames[month - 1];
                break;
            case 'd':
                n = repeat(i);
                if (n <= 2)
                    AppendNumber(out, day, static_cast<int>(n));
                else
                    out += (n == 3 ? kDayAbbrev : kDayNames)[static_cast<int>(value.GetDayOfWeek())];
                break;
            case 'h':
                n = repeat(i);
                // The 12-hour clock has no zero: hours 0 and 12 both print 12, and 13 prints 1.
                AppendNumber(out, hour % 12 == 0 ? 12 : hour % 12, n >= 2 ? 2 : 1);
                break;
            case 'H':
                n = repeat(i);
                AppendNumber(out, hour, n >= 2 ? 2 : 1);
                break;
            case 'm':
                n = repeat(i);
                AppendNumber(out, value.Minute(), n >= 2 ? 2 : 1);
                break;
            case 's':
                n = repeat(i);
                AppendNumber(out, value.Second(), n >= 2 ? 2 : 1);
                break;
            case 'f':
            case 'F': {
                n = repeat(i);
                // A second has 7 decimal digits in ticks, so a longer run has nothing to print.
                if (n > 7) ThrowBadFormat();
                int64_t fraction = ticks % TimeSpan::TicksPerSecond;
                // Cuts the digits off without rounding: 1234567 under "fff" is divided by ten four
                // times and gives 123.
                for (size_t k = n; k < 7; ++k) fraction /= 10;
                std::string digits;
                AppendNumber(digits, fraction, static_cast<int>(n));
                // 'F' drops trailing zeros and, when no digit is left, the '.' already written:
                // "ss.FFF" on a whole second prints only the seconds.
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 't':
                n = repeat(i);
                out += n == 1 ? (hour < 12 ? "A" : "P") : (hour < 12 ? "AM" : "PM");
                break;
            case 'z':
                n = repeat(i);
                appendOffset(static_cast<int>(n > 3 ? 3 : n));
                break;
            case 'K':
                // An Unspecified value prints nothing here, so "o" output shows the kind.
                if (value.kind_ == DateTimeKind::Utc)
                    out.push_back('Z');
                else if (value.kind_ == DateTimeKind::Local)
                    appendOffset(3);
                break;
            case 'g':
                n = repeat(i);
                out += "A.D.";
                break;
            case '\'':
            case '"': {
                // Copies the quoted text literally; a backslash inside lets the quote character
                // itself through. n takes in both quotes, so "'T'" advances by 3.
                size_t j = i + 1;
                while (j < format.size() && format[j] != c) {
                    if (format[j] == '\\' && j + 1 < format.size()) ++j;
                    out.push_back(format[j]);
                    ++j;
                }
                if (j >= format.size()) throw FormatException("Cannot find a matching quote character for the character '" + std::string(1, c) + "'.");
                n = j - i + 1;
                break;
            }
            case '\\':
                if (i + 1 >= format.size()) ThrowBadFormat();
                out.push_back(format[i + 1]);
                n = 2;
                break;
            case '%':
                // A single custom specifier: "%d" is the day, not the short date form.
                if (i + 1 >= format.size() || format[i + 1] == '%') ThrowBadFormat();
                // Prints nothing itself; the next turn of the loop handles the specifier that
                // follows.
                n = 1;
                break;
            default:
                out.push_back(c);  // ':' and '/' are the invariant separators themselves
                break;
        }
        // n is at least 1 in every case, so the loop always moves forward.
        i += n;
    }
    return out;
}

}  // namespace engine
