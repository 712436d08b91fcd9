// Parsing numbers in the invariant culture, and Math.Round.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/base/Exceptions.h"
#include "engine/base/Number.h"

namespace {

using engine::FormatException;
using engine::OverflowException;
using engine::Parse;
using engine::TryParse;

TEST(ParseTest, Int32AcceptsSignAndSurroundingWhiteSpace) {
    const std::pair<const char*, int> ok[] = {
        {"0", 0},           {"42", 42},     {" 42 ", 42},       {"\t12\r\n", 12},
        {"-7", -7},         {"+7", 7},      {"007", 7},         {"-0", 0},
        {"2147483647", 2147483647},         {"-2147483648", std::numeric_limits<int>::min()},
    };
    for (const auto& [text, value] : ok) {
        EXPECT_EQ(Parse<int>(text), value) << '"' << text << '"';
    }
    // The explicit length of 4 keeps both NULs in the view; a view built from the bare literal
    // would stop before the first one.
    EXPECT_EQ(Parse<int>(std::string_view("5 \0\0", 4)), 5);
    // Only ASCII white space surrounds a number; NULs only trail it.
    for (std::string_view text : {std::string_view("\xC2\xA0" "5"), std::string_view("5\xC2\x85"),
                                  std::string_view("\0\0" "123", 5), std::string_view("   \0\0", 5)}) {
        EXPECT_THROW(Parse<int>(text), FormatException);
    }
}

TEST(ParseTest, IntegerFailures) {
    // Malformed text and out-of-range text are separate failures, and the form is judged over the
    // whole text: 99999999999x has too many digits for an int, yet the trailing x makes it a
    // FormatException, not an overflow.
    const char* malformed[] = {"",    " ",     "-",    "+-1", "1 2", "1,000", "1.0", "0x10", "12a",
                               "- 1", "1e3",   "abc",  "\xEF\xBC\x91", "99999999999x"};
    for (const char* text : malformed) {
        EXPECT_THROW(Parse<int>(text), FormatException) << '"' << text << '"';
        // Starting from 99 shows that a failed TryParse overwrites its output with zero instead of
        // leaving the caller's value.
        int v = 99;
        EXPECT_FALSE(TryParse(text, v));
        EXPECT_EQ(v, 0);
    }
    const char* overflow[] = {"2147483648", "-2147483649", "99999999999", " 99999999999999999999999 "};
    for (const char* text : overflow) {
        EXPECT_THROW(Parse<int>(text), OverflowException) << '"' << text << '"';
        int v = 99;
        EXPECT_FALSE(TryParse(text, v));
    }
    // Unsigned types accept a minus sign as part of the grammar, so -0 is zero and -1 is an
    // overflow, not a format error.
    EXPECT_EQ(Parse<unsigned>("-0"), 0u);
    EXPECT_THROW(Parse<unsigned>("-1"), OverflowException);
    EXPECT_EQ(Parse<std::uint8_t>("255"), 255);
    EXPECT_THROW(Parse<std::uint8_t>("256"), OverflowException);
    EXPECT_EQ(Parse<std::int8_t>("-128"), -128);
    EXPECT_THROW(Parse<std::int8_t>("128"), OverflowException);
    EXPECT_EQ(Parse<std::int64_t>("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(Parse<std::int64_t>("9223372036854775808"), OverflowException);
    EXPECT_EQ(Parse<std::uint64_t>("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_THROW(Parse<std::uint64_t>("18446744073709551616"), OverflowException);
}

// Returns the message of the exception that Parse throws. The marker "(parsed)" matches no
// expected text below, so a case that unexpectedly succeeds shows up as a plain mismatch.
template <class T>
std::string ParseError(std::string_view text) {
    try {
        Parse<T>(text);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(parsed)";
}

// An overflow message names the target type, and long is reported as Int64, just as std::int64_t
// is. A malformed number gives a text without a type, and the Boolean failure quotes its input.
TEST(ParseTest, FailureTextsNameTheType) {
    const std::string overflow = "Value was either too large or too small for ";
    const std::pair<std::string, std::string> cases[] = {
        {ParseError<std::int8_t>("128"), overflow + "a signed byte."},
        {ParseError<std::uint8_t>("256"), overflow + "an unsigned byte."},
        {ParseError<std::int16_t>("-32769"), overflow + "an Int16."},
        {ParseError<std::uint16_t>("65536"), overflow + "a UInt16."},
        {ParseError<std::int32_t>("2147483648"), overflow + "an Int32."},
        {ParseError<std::uint32_t>("-1"), overflow + "a UInt32."},
        {ParseError<std::int64_t>("9223372036854775808"), overflow + "an Int64."},
        {ParseError<std::uint64_t>("18446744073709551616"), overflow + "a UInt64."},
        {ParseError<long>("-9223372036854775809"), overflow + "an Int64."},
        {ParseError<int>("12a"), "Input string was not in a correct format."},
        {ParseError<std::uint8_t>(""), "Input string was not in a correct format."},
        {ParseError<double>("1.2.3"), "Input string was not in a correct format."},
        {ParseError<float>("x"), "Input string was not in a correct format."},
        {ParseError<bool>("yes"), "String 'yes' was not recognized as a valid Boolean."},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(ParseTest, DoubleGrammar) {
    // Unlike int, double accepts commas in its integer part and does not insist on groups of
    // three, so 1,2,3 reads as 123. A nonzero value too small for a double, such as 1e-400,
    // becomes zero instead of failing.
    const std::pair<const char*, double> ok[] = {
        {"1e5", 1e5},      {"1E+5", 1e5},   {"1.5", 1.5},        {" 3.25 ", 3.25},  {".5", 0.5},
        {"5.", 5.0},       {"-.5", -0.5},   {"+2", 2.0},         {"1,000.25", 1000.25},
        {"1,2,3", 123.0},  {"1E-3", 1e-3},  {"0.1", 0.1},        {"123456789", 123456789.0},
        {"1.7976931348623157E+308", std::numeric_limits<double>::max()},
        {"4.9406564584124654E-324", std::numeric_limits<double>::denorm_min()},
        {"1e-400", 0.0},
    };
    for (const auto& [text, value] : ok) {
        EXPECT_EQ(Parse<double>(text), value) << '"' << text << '"';
    }
    // Zero and negative zero compare equal, so the sign bit is what shows that the minus survived,
    // including when -1e-400 underflows.
    EXPECT_TRUE(std::signbit(Parse<double>("-0")));
    EXPECT_TRUE(std::signbit(Parse<double>("-1e-400")));
    // For floating point, too large a magnitude gives infinity and no OverflowException, whether
    // it comes from the exponent or from 400 plain digits.
    EXPECT_EQ(Parse<double>("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Parse<double>("-1e99999999999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(Parse<double>(std::string(400, '9')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Parse<double>("Infinity"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Parse<double>(" -infinity "), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(Parse<double>("+Infinity"), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(Parse<double>("NaN")));
    EXPECT_TRUE(std::isnan(Parse<double>("-nan")));

    const char* malformed[] = {"", ".", "e5", "1e", "1e+", ",5", "1..2", "abc", "- 5", "0x1p3", "1_0", "1.0.0",
                               "Infinityx", "1 e5", "--1"};
    for (const char* text : malformed) {
        EXPECT_THROW(Parse<double>(text), FormatException) << '"' << text << '"';
        double v = 1;
        EXPECT_FALSE(TryParse(text, v));
        EXPECT_EQ(v, 0.0);
    }
}

// An exponent above 1000 counts as huge however many zeros offset it. The first text is 10^-2001
// times 10^2000, or 0.1 by arithmetic, yet infinity is expected; likewise 1 with 1100 zeros and
// e-1001 gives 0, not 1e99. With e-1000 the exponent is kept, and 1100 - 1000 leaves 1e100.
TEST(ParseTest, ExponentsAboveAThousandAreClamped) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::string zeros1000(1000, '0'), zeros2000(2000, '0');
    const std::pair<std::string, double> cases[] = {
        {"0." + zeros2000 + "1e2000", inf},
        {"-0." + zeros2000 + "1e2000", -inf},
        {"0." + zeros1000 + "1e1001", inf},
        {"0." + std::string(999, '0') + "1e1000", 1.0},  // 1000 itself is kept
        {"1" + zeros2000 + "e-2000", 0.0},
        {"1" + std::string(1100, '0') + "e-1001", 0.0},
        {"1" + std::string(1100, '0') + "e-1000", 1e100},
        {"1e" + std::string(30, '9'), inf},
        {"1e-" + std::string(30, '9'), 0.0},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(Parse<double>(text), value) << text.size() << " characters, ending " << text.substr(text.size() - 8);
        EXPECT_EQ(Parse<float>(text), static_cast<float>(value)) << text.size() << " characters (float)";
    }
}

TEST(ParseTest, FloatIsRoundedOnceFromTheText) {
    EXPECT_EQ(Parse<float>("0.1"), 0.1f);
    EXPECT_EQ(Parse<float>("3.4028235E+38"), std::numeric_limits<float>::max());
    EXPECT_EQ(Parse<float>("1e39"), std::numeric_limits<float>::infinity());
    // 16777217 is 2^24 + 1, halfway between the floats 16777216 and 16777218; the tie goes to the
    // even one.
    EXPECT_EQ(Parse<float>("16777217"), 16777216.0f);
    float f = 0;
    EXPECT_TRUE(TryParse(" 2.5 ", f));
    EXPECT_EQ(f, 2.5f);
}

TEST(ParseTest, Bool) {
    EXPECT_TRUE(Parse<bool>("True"));
    EXPECT_TRUE(Parse<bool>(" TRUE "));
    EXPECT_FALSE(Parse<bool>("false"));
    EXPECT_THROW(Parse<bool>("yes"), FormatException);
    EXPECT_THROW(Parse<bool>("1"), FormatException);
}

TEST(ParseTest, BoolTrimsWhiteSpaceAndNulInAnyMix) {
    using namespace std::string_view_literals;
    // The sv suffix keeps embedded NULs that a conversion from a plain literal would cut off. The
    // literal starting with \xC2\xA0 is split before "false" because f is a hex digit and would be
    // read into the escape. That no-break space is trimmed here, though the same bytes before an
    // integer are a format error.
    const std::pair<std::string_view, bool> ok[] = {
        {"\0True"sv, true},          {"True \0"sv, true},        {"\0 \0False\0 \0"sv, false},
        {" \0\ttrue\r\0\n"sv, true}, {"\xC2\xA0" "false\0"sv, false}, {"\0\0TRUE"sv, true},
        {"\xE3\x80\x80True\xE2\x80\xA8"sv, true},
    };
    for (const auto& [text, value] : ok) {
        bool parsed = !value;
        EXPECT_TRUE(TryParse(text, parsed)) << text.size();
        EXPECT_EQ(parsed, value) << text.size();
        EXPECT_EQ(Parse<bool>(text), value);
    }
    // NUL is trimmed at the ends but not inside the word or before a stray x, and the control
    // character \x01 is not trimmed.
    for (std::string_view text : {"Tr\0ue"sv, "\0"sv, " \0 "sv, "True\0x"sv, "\x01True"sv}) {
        bool parsed = true;
        EXPECT_FALSE(TryParse(text, parsed)) << text.size();
        EXPECT_FALSE(parsed);
    }
}

TEST(MathRoundTest, BankersRoundingAndAwayFromZero) {
    using engine::MidpointRounding;
    using engine::Math::Round;
    // 0.49999999999999994 is the largest double below 0.5; adding 0.5 and taking the floor would
    // give 1 instead of 0. At 1e16 doubles are two apart, so 1e16 + 2 has no fraction and must
    // come back unchanged.
    const double values[] = {0.5, 1.5, 2.5, 3.5, -0.5, -1.5, -2.5, 2.4, 2.6, -2.6, 0.49999999999999994, 1e16 + 2};
    const double even[] = {0, 2, 2, 4, -0.0, -2, -2, 2, 3, -3, 0, 1e16 + 2};
    const double away[] = {1, 2, 3, 4, -1, -2, -3, 2, 3, -3, 0, 1e16 + 2};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(Round(values[i]), even[i]) << values[i];
        EXPECT_EQ(Round(values[i], MidpointRounding::AwayFromZero), away[i]) << values[i];
    }
    EXPECT_TRUE(std::signbit(Round(-0.5)));
    // 1.125 is exact in binary, so 112.5 is a true tie: the even neighbour 112 gives 1.12, and
    // away from zero gives 1.13.
    EXPECT_EQ(Round(1.125, 2), 1.12);
    EXPECT_EQ(Round(1.125, 2, MidpointRounding::AwayFromZero), 1.13);
    // 1.005 times 100 comes out just under 100.5, so it is no tie, and both modes give 1.0.
    EXPECT_EQ(Round(1.005, 2), 1.0);
    EXPECT_EQ(Round(2.675, 2), 2.68);  // 2.675 * 100 is exactly 267.5 in double arithmetic
    EXPECT_EQ(Round(1.005, 2, MidpointRounding::AwayFromZero), 1.0);
    EXPECT_EQ(Round(-1.27, 1, MidpointRounding::ToZero), -1.2);
    EXPECT_EQ(Round(1.21, 1, MidpointRounding::ToPositiveInfinity), 1.3);
    EXPECT_EQ(Round(1.29, 1, MidpointRounding::ToNegativeInfinity), 1.2);
    EXPECT_THROW(Round(1.0, 16), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(Round(1.0, -1), engine::ArgumentOutOfRangeException);
    EXPECT_TRUE(std::isnan(Round(std::nan(""))));
}

}  // namespace
