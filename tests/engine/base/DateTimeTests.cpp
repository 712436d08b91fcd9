/*
 * Checks DateTime, TimeSpan and their texts against worked values. The fixture swaps the clock in
 * engine::Time for a manual one fixed at the start of 2024, so local conversions, Now and the
 * offset formats depend on what a test sets and not on the machine. A test sets the offset first
 * and converts or formats afterwards, because the offset is read at the time of the call. Most
 * checks are tables with one row for each boundary, and the unix time, weekday or format in the
 * failure message tells which row broke.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/base/CultureInfo.h"
#include "engine/base/DateTime.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Clock.h"
#include "engine/core/Time.h"

namespace {

using engine::CalendarWeekRule;
using engine::DateTime;
using engine::DateTimeKind;
using engine::DayOfWeek;
using engine::TimeSpan;

// Installs a manual clock for one test and puts the previous one back.
class DateTimeTest : public ::testing::Test {
protected:
    // The current clock has to be saved before SetClock replaces it, or TearDown would have
    // nothing to put back.
    void SetUp() override {
        previous_ = engine::Time::ClockPtr();
        clock_ = std::make_shared<engine::ManualClock>(1'704'067'200'000, 0);  // 2024-01-01 00:00 UTC
        engine::Time::SetClock(clock_);
    }
    // Runs even after a failed check in the test body, so a changed clock does not leak into later
    // tests.
    void TearDown() override { engine::Time::SetClock(previous_); }
    // The same object that engine::Time holds, kept under its concrete type so that a test can
    // change the offset or advance the time after it is installed.
    std::shared_ptr<engine::ManualClock> clock_;
    std::shared_ptr<engine::IClock> previous_;
};

TEST_F(DateTimeTest, CalendarPiecesAcrossMonthYearAndLeapBoundaries) {
    struct Case {
        int64_t unix;
        int y, mo, d, h, mi, s;
        DayOfWeek dow;
        int dayOfYear;
    };
    // The row for -1 needs division that rounds down: it is the last second of 1969, not a time
    // after the epoch. March 1 is day 61 in 2024 (31 + 29 + 1) but day 60 in 2100 (31 + 28 + 1).
    const Case cases[] = {
        {0, 1970, 1, 1, 0, 0, 0, DayOfWeek::Thursday, 1},
        {-1, 1969, 12, 31, 23, 59, 59, DayOfWeek::Wednesday, 365},
        {951782400, 2000, 2, 29, 0, 0, 0, DayOfWeek::Tuesday, 60},  // 400-year leap
        {1709251199, 2024, 2, 29, 23, 59, 59, DayOfWeek::Thursday, 60},
        {1709251200, 2024, 3, 1, 0, 0, 0, DayOfWeek::Friday, 61},
        {1735689599, 2024, 12, 31, 23, 59, 59, DayOfWeek::Tuesday, 366},
        {4107542400, 2100, 3, 1, 0, 0, 0, DayOfWeek::Monday, 60},  // 2100 is not a leap year
    };
    for (const auto& c : cases) {
        const DateTime t = DateTime::FromUnixSeconds(c.unix);
        EXPECT_EQ(t.Kind(), DateTimeKind::Utc);
        EXPECT_EQ(t.Year(), c.y) << c.unix;
        EXPECT_EQ(t.Month(), c.mo) << c.unix;
        EXPECT_EQ(t.Day(), c.d) << c.unix;
        EXPECT_EQ(t.Hour(), c.h) << c.unix;
        EXPECT_EQ(t.Minute(), c.mi) << c.unix;
        EXPECT_EQ(t.Second(), c.s) << c.unix;
        EXPECT_EQ(t.GetDayOfWeek(), c.dow) << c.unix;
        EXPECT_EQ(t.DayOfYear(), c.dayOfYear) << c.unix;
        EXPECT_EQ(t.ToUnixSeconds(), c.unix);
        // Goes the other way, from calendar pieces back to the same instant, so both directions of
        // the calendar arithmetic are held to one table.
        EXPECT_EQ(DateTime(c.y, c.mo, c.d, c.h, c.mi, c.s, DateTimeKind::Utc), t);
    }
    EXPECT_EQ(DateTime::FromUnixMillis(-1).ToUnixMillis(), -1);
    // Cutting toward zero would give 0 here and put the instant in the wrong second.
    EXPECT_EQ(DateTime::FromUnixMillis(-1).ToUnixSeconds(), -1);  // rounded down
    EXPECT_THROW(DateTime(2023, 2, 29), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), engine::ArgumentOutOfRangeException);
    // This is the first second of the year 10000, one past the last second that fits. MinValue and
    // MaxValue are themselves valid, and a step beyond either throws instead of wrapping.
    EXPECT_THROW(DateTime::FromUnixSeconds(253402300800), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MaxValue.AddTicks(1), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue.AddSeconds(-1), engine::ArgumentOutOfRangeException);
}

TEST_F(DateTimeTest, AddingRoundsToMillisecondsAndClampsMonths) {
    const DateTime t(2024, 1, 31, 12, 0, 0, DateTimeKind::Utc);
    // The amount is rounded to whole milliseconds with halves going away from zero: 0.4 ms becomes
    // 0, 0.5 ms becomes 1 and -0.5 ms becomes -1.
    EXPECT_EQ((t.AddSeconds(0.0004) - t).Ticks(), 0);
    EXPECT_EQ((t.AddSeconds(0.0005) - t).Ticks(), TimeSpan::TicksPerMillisecond);
    EXPECT_EQ((t.AddSeconds(-0.0005) - t).Ticks(), -TimeSpan::TicksPerMillisecond);
    // Noon plus 36 hours is midnight on February 2. The expected value has no Utc kind, so
    // equality compares the time alone, which is why Kind gets its own check below.
    EXPECT_EQ(t.AddDays(1.5), DateTime(2024, 2, 2, 0, 0, 0));
    // A day that the target month lacks becomes that month's last day: January 31 gives February
    // 29 in 2024, and two months back gives November 30.
    EXPECT_EQ(t.AddMonths(1), DateTime(2024, 2, 29, 12, 0, 0));
    EXPECT_EQ(t.AddMonths(-2), DateTime(2023, 11, 30, 12, 0, 0));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(t.AddMonths(1).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(t.Date(), DateTime(2024, 1, 31));
    EXPECT_EQ(t.TimeOfDay(), TimeSpan::FromHours(12));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
}

TEST_F(DateTimeTest, LocalOffsetMovesTheDayAndWeek) {
    const DateTime utc(2023, 12, 31, 20, 0, 0, DateTimeKind::Utc);  // Sunday evening UTC
    clock_->SetLocalOffsetSeconds(8 * 3600);
    // 20:00 plus 8 hours is 04:00 on the next day, which here also changes the year, the day of
    // the year and the weekday.
    DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.Year(), 2024);
    EXPECT_EQ(local.DayOfYear(), 1);
    EXPECT_EQ(local.Hour(), 4);
    EXPECT_EQ(local.GetDayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(local.ToUniversalTime(), utc);
    EXPECT_EQ(local.ToUnixSeconds(), utc.ToUnixSeconds());
    // A value that is already Local is not shifted a second time.
    EXPECT_EQ(local.ToLocalTime(), local);
    EXPECT_EQ(local.ToString("yyyy-MM-ddTHH:mm:sszzz"), "2024-01-01T04:00:00+08:00");

    clock_->SetLocalOffsetSeconds(-5 * 3600);
    // 02:00 minus 5 hours is 21:00 on Sunday, December 31, 2023.
    local = DateTime(2024, 1, 1, 2, 0, 0, DateTimeKind::Utc).ToLocalTime();
    EXPECT_EQ(local.Day(), 31);
    EXPECT_EQ(local.GetDayOfWeek(), DayOfWeek::Sunday);
    // StartOfWeek goes back to midnight of the latest such weekday, counting the day itself: from
    // this Sunday it is six days back to Monday the 25th, and none to Sunday.
    EXPECT_EQ(local.StartOfWeek(DayOfWeek::Monday), DateTime(2023, 12, 25, DateTimeKind::Local));
    EXPECT_EQ(local.StartOfWeek(DayOfWeek::Sunday), DateTime(2023, 12, 31, DateTimeKind::Local));
    // Unspecified counts as local for ToUniversalTime and as UTC for ToLocalTime.
    const DateTime plain(2024, 6, 1, 0, 0, 0);
    // The offset is still -5 hours: midnight taken as local is 05:00 UTC, and taken as UTC it is
    // 19:00 local on the day before.
    EXPECT_EQ(plain.ToUniversalTime().Hour(), 5);
    EXPECT_EQ(plain.ToLocalTime().Hour(), 19);

    clock_->SetLocalOffsetSeconds(3600);
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(DateTime::Now().Hour(), 1);
    // Advance takes seconds, so this is one day and 250 milliseconds.
    clock_->Advance(86'400.25);
    EXPECT_EQ(DateTime::UtcNow().Day(), 2);
    EXPECT_EQ(DateTime::UtcNow().Millisecond(), 250);
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 1, 2, DateTimeKind::Local));
}

TEST_F(DateTimeTest, WeeksOfTheYear) {
    struct Case {
        DateTime date;
        CalendarWeekRule rule;
        DayOfWeek first;
        int week;
    };
    // FirstDay puts January 1 in week 1 and starts a new week at each Sunday, so January 7, 2024
    // is already week 2. Under the other two rules early January can belong to the old year: the
    // Monday week holding January 3, 2021 has only three days in 2021, so it stays week 53.
    const Case cases[] = {
        {DateTime(2024, 1, 6), CalendarWeekRule::FirstDay, DayOfWeek::Sunday, 1},  // Saturday
        {DateTime(2024, 1, 7), CalendarWeekRule::FirstDay, DayOfWeek::Sunday, 2},
        {DateTime(2024, 12, 31), CalendarWeekRule::FirstDay, DayOfWeek::Sunday, 53},
        {DateTime(2022, 1, 1), CalendarWeekRule::FirstFullWeek, DayOfWeek::Sunday, 52},  // last week of 2021
        {DateTime(2023, 1, 1), CalendarWeekRule::FirstFullWeek, DayOfWeek::Sunday, 1},
        {DateTime(2021, 1, 3), CalendarWeekRule::FirstFourDayWeek, DayOfWeek::Monday, 53},
        {DateTime(2021, 1, 4), CalendarWeekRule::FirstFourDayWeek, DayOfWeek::Monday, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.date.WeekOfYear(c.rule, c.first), c.week) << c.date.ToString();
    EXPECT_EQ(DateTime(2021, 1, 3).IsoWeekOfYear(), 53);
    // The week from December 30, 2024 to January 5 has five of its days in 2025, so it is week 1
    // of that year.
    EXPECT_EQ(DateTime(2024, 12, 30).IsoWeekOfYear(), 1);
    EXPECT_EQ(DateTime(2024, 6, 15).IsoWeekOfYear(), 24);
}

TEST(TimeSpan, ComponentsArithmeticAndLimits) {
    // 90061.5 seconds is 86400 + 3600 + 60 + 1.5, so each component comes out as 1 with 500 ms
    // left. The components are pieces of the span, while TotalHours is the whole span in hours.
    const TimeSpan s = TimeSpan::FromSeconds(90061.5);
    EXPECT_EQ(s.Days(), 1);
    EXPECT_EQ(s.Hours(), 1);
    EXPECT_EQ(s.Minutes(), 1);
    EXPECT_EQ(s.Seconds(), 1);
    EXPECT_EQ(s.Milliseconds(), 500);
    EXPECT_DOUBLE_EQ(s.TotalHours(), 90061.5 / 3600);
    EXPECT_EQ(s.ToString(), "1.01:01:01.5000000");
    const TimeSpan neg = TimeSpan::FromSeconds(-3661);
    // Each component carries the sign of the span, while the text shows a single minus in front.
    EXPECT_EQ(neg.Hours(), -1);
    EXPECT_EQ(neg.Seconds(), -1);
    EXPECT_EQ(neg.ToString(), "-01:01:01");
    EXPECT_EQ(neg.Duration(), TimeSpan(1, 1, 1));
    EXPECT_EQ(TimeSpan::FromSeconds(0.00004).Ticks(), 400);  // no rounding to milliseconds
    // A tick is 100 ns, so this is -1.5 ticks and loses the half.
    EXPECT_EQ(TimeSpan::FromMilliseconds(-0.00015).Ticks(), -1);  // cut toward zero
    EXPECT_EQ(TimeSpan::FromMinutes(1) + TimeSpan::FromSeconds(30), TimeSpan::FromSeconds(90));
    EXPECT_LT(TimeSpan::FromHours(1), TimeSpan::FromDays(1));
    EXPECT_EQ(TimeSpan::FromHours(2) * 1.5, TimeSpan::FromHours(3));
    EXPECT_DOUBLE_EQ(TimeSpan::FromHours(3) / TimeSpan::FromHours(2), 1.5);
    EXPECT_EQ(TimeSpan().ToString(), "00:00:00");
    EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), engine::OverflowException);
    // 20,000,000 days is about 1.7e19 ticks, beyond a signed 64-bit count. The constructor reports
    // this as ArgumentOutOfRangeException, while arithmetic and the From functions throw
    // OverflowException.
    EXPECT_THROW(TimeSpan(20000000, 0, 0, 0), engine::ArgumentOutOfRangeException);
    EXPECT_EQ(TimeSpan(1, 2, 3, 4, 5).ToString(), "1.02:03:04.0050000");
    // The negative range reaches one tick further than the positive one, so MinValue has no
    // counterpart.
    EXPECT_THROW(-TimeSpan::MinValue, engine::OverflowException);
    EXPECT_THROW(TimeSpan::FromDays(1e20), engine::OverflowException);
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), engine::ArgumentException);
    EXPECT_THROW(TimeSpan::FromSeconds(std::numeric_limits<double>::infinity()), engine::OverflowException);
}

TEST_F(DateTimeTest, InvariantTexts) {
    const DateTime t(2024, 1, 2, 3, 4, 5, 6, DateTimeKind::Utc);
    EXPECT_EQ(t.ToString(), "01/02/2024 03:04:05");
    EXPECT_EQ(t.ToString("yyyy-MM-dd HH:mm:ss.fff"), "2024-01-02 03:04:05.006");
    EXPECT_EQ(t.ToString("o"), "2024-01-02T03:04:05.0060000Z");
    EXPECT_EQ(t.ToString("s"), "2024-01-02T03:04:05");
    EXPECT_EQ(t.ToString("dddd, MMM d yy h:m tt"), "Tuesday, Jan 2 24 3:4 AM");
    EXPECT_EQ(t.ToString("'Day' d"), "Day 2");
    // The percent sign marks a lone letter as a custom specifier; "d" by itself selects the
    // standard short date.
    EXPECT_EQ(t.ToString("%d"), "2");
    // F drops trailing zeros, and the point goes too when no digit is left. In the next check the
    // zeros of "006" lead, so they stay.
    EXPECT_EQ(DateTime(2024, 1, 2, 15, 0, 0).ToString("HH:mm:ss.FFF"), "15:00:00");
    EXPECT_EQ(t.ToString("ss.FFF"), "05.006");
    EXPECT_THROW(t.ToString("q"), engine::FormatException);
    EXPECT_THROW(t.ToString("ffffffff"), engine::FormatException);
    EXPECT_THROW(t.ToString("'open"), engine::FormatException);
}

// Standard forms follow the culture's patterns; custom specifiers ("MMM") read the same.
TEST_F(DateTimeTest, CultureTexts) {
    const DateTime t(2024, 3, 9, 15, 4, 5, DateTimeKind::Utc);
    const engine::CultureInfo& us = engine::CultureInfo::GetCultureInfo("en-US");
    const engine::CultureInfo& inv = engine::CultureInfo::InvariantCulture();
    const struct {
        const char* format;
        const char* invariant;
        const char* english;
    } cases[] = {
        {"MMM dd.yyyy", "Mar 09.2024", "Mar 09.2024"},
        {"d", "03/09/2024", "3/9/2024"},
        {"D", "Saturday, 09 March 2024", "Saturday, March 9, 2024"},
        {"g", "03/09/2024 15:04", "3/9/2024 3:04 PM"},
        {"G", "03/09/2024 15:04:05", "3/9/2024 3:04:05 PM"},
        {"m", "March 09", "March 9"},
        {"t", "15:04", "3:04 PM"},
        {"y", "2024 March", "March 2024"},
        {"s", "2024-03-09T15:04:05", "2024-03-09T15:04:05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(t.ToString(c.format, inv), c.invariant) << c.format;
        EXPECT_EQ(t.ToString(c.format, us), c.english) << c.format;
        // Without a culture argument the text follows the invariant culture.
        EXPECT_EQ(t.ToString(c.format), c.invariant) << c.format;
    }
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(DateTime(2024, m, 1).ToString("MMM", us), months[m - 1]);
    // Compares addresses: a lookup that ignores case returns the same shared object, not an equal
    // copy.
    EXPECT_EQ(&engine::CultureInfo::GetCultureInfo("EN-us"), &us);
    EXPECT_EQ(&engine::CultureInfo::GetCultureInfo(""), &inv);
    EXPECT_THROW(engine::CultureInfo::GetCultureInfo("xx-YY"), engine::ArgumentException);
}

// "r" prints the value's own clock, "U" converts to UTC first, "z" forms print a zero offset for
// a Utc value and the local offset for the others, "K" "Z" for Utc and the offset only for Local.
TEST_F(DateTimeTest, KindDependentFormats) {
    clock_->SetLocalOffsetSeconds(8 * 3600);
    // One tick count under three kinds, so any difference between the texts comes from Kind alone.
    const int64_t ticks = DateTime(2024, 1, 2, 3, 4, 5).Ticks();
    const DateTime utc(ticks, DateTimeKind::Utc), local(ticks, DateTimeKind::Local), plain(ticks);
    struct Case {
        // A reference, so the three values above must outlive the table.
        const DateTime& value;
        const char* format;
        const char* expected;
    };
    // With "U" the local 03:04:05 goes back 8 hours to 19:04:05 on Monday, January 1. The brackets
    // in the last row make it visible that K printed nothing.
    const Case cases[] = {
        {utc, "r", "Tue, 02 Jan 2024 03:04:05 GMT"},
        {local, "r", "Tue, 02 Jan 2024 03:04:05 GMT"},
        {plain, "R", "Tue, 02 Jan 2024 03:04:05 GMT"},
        {utc, "U", "Tuesday, 02 January 2024 03:04:05"},
        {local, "U", "Monday, 01 January 2024 19:04:05"},
        {plain, "U", "Monday, 01 January 2024 19:04:05"},
        {utc, "zzz", "+00:00"},
        {utc, "zz", "+00"},
        {utc, "HH z", "03 +0"},
        {utc, "%z", "+0"},
        {utc, "yyyy-MM-ddTHH:mm:sszzz", "2024-01-02T03:04:05+00:00"},
        {local, "zzz", "+08:00"},
        {local, "zz", "+08"},
        {local, "%z", "+8"},
        {plain, "zzz", "+08:00"},
        {plain, "%z", "+8"},
        {utc, "%K", "Z"},
        {local, "%K", "+08:00"},
        {plain, "[K]", "[]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToString(c.format), c.expected)
            << c.format << " of kind " << static_cast<int>(c.value.Kind());
    }
    // The values stay the same and only the offset changes, to -05:30. "z" and "zz" print just the
    // hours, cut to -5, and "U" now adds 5:30 to reach 08:34:05.
    clock_->SetLocalOffsetSeconds(-(5 * 3600 + 1800));
    EXPECT_EQ(utc.ToString("zzz"), "+00:00");
    EXPECT_EQ(local.ToString("zzz"), "-05:30");
    EXPECT_EQ(plain.ToString("%z"), "-5");
    EXPECT_EQ(plain.ToString("zz"), "-05");
    EXPECT_EQ(local.ToString("U"), "Tuesday, 02 January 2024 08:34:05");
}

}  // namespace
