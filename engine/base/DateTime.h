#pragma once
// TimeSpan and DateTime with the managed runtime's arithmetic (.NET 5 class library rules).
//
// TimeSpan: signed ticks of 100 ns. FromSeconds etc. take doubles and cut the ticks toward zero;
// NaN is ArgumentException, out of range is OverflowException.
// DateTime: ticks since 0001-01-01 00:00 on the clock of its Kind (Utc, Local or Unspecified),
// range years 1..9999. AddSeconds/AddDays/... round the added amount to whole milliseconds as the
// runtime does; results out of range are ArgumentOutOfRangeException. Comparisons and
// differences ignore Kind. Local time is UTC plus engine::Time::Clock().LocalOffsetSeconds()
// (one fixed offset: the engine's clock has no zone rules).
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct CultureInfo;

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() = default;
    explicit constexpr TimeSpan(int64_t ticks) : ticks_(ticks) {}
    // hours, minutes, seconds (and days, milliseconds); ArgumentOutOfRangeException past the range.
    TimeSpan(int32_t hours, int32_t minutes, int32_t seconds);
    TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds = 0);

    static TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    static TimeSpan FromDays(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMilliseconds(double value);

    static const TimeSpan Zero;
    static const TimeSpan MaxValue;
    static const TimeSpan MinValue;

    constexpr int64_t Ticks() const noexcept { return ticks_; }
    // Components, each cut toward zero (negative for a negative span).
    constexpr int32_t Days() const noexcept { return static_cast<int32_t>(ticks_ / TicksPerDay); }
    constexpr int32_t Hours() const noexcept { return static_cast<int32_t>((ticks_ / TicksPerHour) % 24); }
    constexpr int32_t Minutes() const noexcept { return static_cast<int32_t>((ticks_ / TicksPerMinute) % 60); }
    constexpr int32_t Seconds() const noexcept { return static_cast<int32_t>((ticks_ / TicksPerSecond) % 60); }
    constexpr int32_t Milliseconds() const noexcept {
        return static_cast<int32_t>((ticks_ / TicksPerMillisecond) % 1000);
    }
    double TotalDays() const noexcept { return static_cast<double>(ticks_) / TicksPerDay; }
    double TotalHours() const noexcept { return static_cast<double>(ticks_) / TicksPerHour; }
    double TotalMinutes() const noexcept { return static_cast<double>(ticks_) / TicksPerMinute; }
    double TotalSeconds() const noexcept { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const noexcept;

    TimeSpan Add(TimeSpan other) const;       // OverflowException
    TimeSpan Subtract(TimeSpan other) const;  // OverflowException
    TimeSpan Negate() const;                  // OverflowException for MinValue
    TimeSpan Duration() const;                // absolute value
    TimeSpan operator+(TimeSpan o) const { return Add(o); }
    TimeSpan operator-(TimeSpan o) const { return Subtract(o); }
    TimeSpan operator-() const { return Negate(); }
    TimeSpan& operator+=(TimeSpan o) { return *this = Add(o); }
    TimeSpan& operator-=(TimeSpan o) { return *this = Subtract(o); }
    TimeSpan operator*(double factor) const;  // OverflowException / ArgumentException for NaN
    TimeSpan operator/(double divisor) const;
    double operator/(TimeSpan o) const { return static_cast<double>(ticks_) / static_cast<double>(o.ticks_); }

    constexpr auto operator<=>(const TimeSpan&) const = default;

    // The constant form: [-][d.]hh:mm:ss[.fffffff]
    std::string ToString() const;

private:
    int64_t ticks_ = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
// How the first week of a year is chosen (as the runtime's calendar rules).
enum class CalendarWeekRule { FirstDay = 0, FirstFullWeek = 1, FirstFourDayWeek = 2 };

class DateTime {
public:
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;  // 0001-01-01 00:00, Unspecified
    // ArgumentOutOfRangeException outside 0..MaxTicks.
    explicit constexpr DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : ticks_(ticks), kind_(kind) {
        if (ticks < MinTicks || ticks > MaxTicks) ThrowTicksOutOfRange();
    }
    // ArgumentOutOfRangeException for an un-representable date or time.
    DateTime(int32_t year, int32_t month, int32_t day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
             int32_t millisecond, DateTimeKind kind = DateTimeKind::Unspecified);

    static const DateTime MinValue;
    static const DateTime MaxValue;
    static const DateTime UnixEpoch;  // 1970-01-01 00:00 UTC

    // Now on the engine's clock (engine::Time::Clock()).
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today();

    // From Unix time (UTC); ArgumentOutOfRangeException past years 1..9999.
    static DateTime FromUnixSeconds(int64_t seconds);
    static DateTime FromUnixMillis(int64_t milliseconds);
    // Whole seconds / milliseconds since the epoch, rounded down (a Local or Unspecified value is
    // converted from local time first, as the runtime's offset form does).
    int64_t ToUnixSeconds() const;
    int64_t ToUnixMillis() const;

    constexpr int64_t Ticks() const noexcept { return ticks_; }
    constexpr DateTimeKind Kind() const noexcept { return kind_; }
    DateTime WithKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }  // SpecifyKind

    int32_t Year() const;
    int32_t Month() const;
    int32_t Day() const;
    int32_t Hour() const noexcept { return static_cast<int32_t>((ticks_ / TimeSpan::TicksPerHour) % 24); }
    int32_t Minute() const noexcept { return static_cast<int32_t>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
    int32_t Second() const noexcept { return static_cast<int32_t>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
    int32_t Millisecond() const noexcept {
        return static_cast<int32_t>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000);
    }
    DayOfWeek GetDayOfWeek() const noexcept {
        return static_cast<DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
    }
    int32_t DayOfYear() const;
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    TimeSpan TimeOfDay() const noexcept { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }
    // Days since 0001-01-01 (the runtime's day number).
    int64_t DayNumber() const noexcept { return ticks_ / TimeSpan::TicksPerDay; }

    // Week of the year as the runtime's calendar counts it, and the ISO 8601 week.
    int32_t WeekOfYear(CalendarWeekRule rule, DayOfWeek firstDayOfWeek) const;
    int32_t IsoWeekOfYear() const;
    // Midnight of the first day of this date's week.
    DateTime StartOfWeek(DayOfWeek firstDayOfWeek) const;

    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime Subtract(TimeSpan span) const;
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    DateTime AddMonths(int32_t months) const;
    DateTime AddYears(int32_t years) const;

    // Conversions with the engine clock's local offset. ToLocalTime of a Local value and
    // ToUniversalTime of a Utc value return it unchanged; Unspecified counts as Utc for
    // ToLocalTime and as Local for ToUniversalTime (the runtime's rules).
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;
    static TimeSpan LocalOffset();

    static bool IsLeapYear(int32_t year);
    static int32_t DaysInMonth(int32_t year, int32_t month);

    DateTime operator+(TimeSpan s) const { return Add(s); }
    DateTime operator-(TimeSpan s) const { return Subtract(s); }
    TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks_ - o.ticks_); }
    DateTime& operator+=(TimeSpan s) { return *this = Add(s); }
    DateTime& operator-=(TimeSpan s) { return *this = Subtract(s); }
    bool operator==(const DateTime& o) const noexcept { return ticks_ == o.ticks_; }
    std::strong_ordering operator<=>(const DateTime& o) const noexcept { return ticks_ <=> o.ticks_; }

    // Invariant texts: ToString() is "MM/dd/yyyy HH:mm:ss"; ToString(format) takes the custom
    // specifiers yyyy yy y MM M dd d HH H hh h mm m ss s f..fffffff F..FFFFFFF tt t, quoted
    // literals and \x, '/' ':' as themselves, and the standard forms "d", "D", "f", "F", "g", "G",
    // "m", "o", "r", "s", "t", "T", "u", "U", "y". "r" converts nothing (only an offset value would
    // be), "U" converts to UTC first, "z".."zzz" print "+0", "+00", "+00:00" for a Utc value
    // and the local offset for the other Kinds. A bad format is FormatException.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;
    // The same in a culture: its standard patterns ("d", "D", "f", "F", "g", "G", "m", "t", "T",
    // "U", "y"); custom specifiers read the same in every culture kept (CultureInfo.h).
    std::string ToString(std::string_view format, const CultureInfo& culture) const;

private:
    [[noreturn]] static void ThrowTicksOutOfRange();
    void DateParts(int32_t& year, int32_t& month, int32_t& day) const;

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks, DateTimeKind::Unspecified};
inline constexpr DateTime DateTime::UnixEpoch{DateTime::UnixEpochTicks, DateTimeKind::Utc};

}  // namespace engine
