// Numeric texts in the invariant culture, checked against the managed runtime's results.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"

namespace {

using engine::ToString;

// T is a parameter because the expected text depends on the type: a third prints as
// 0.3333333333333333 for double but 0.33333334 for float.
template <class T>
struct ValueCase {
    T value;
    // A C string ends at its first NUL, so formats that contain one are tested apart from the
    // tables, with a string_view of explicit length.
    const char* format;
    const char* expected;
};

// Callers must name T, since it cannot be deduced from a braced table. EXPECT_EQ does not stop the
// test, so one run reports every failing row.
template <class T>
void ExpectAll(const std::vector<ValueCase<T>>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(ToString(c.value, c.format), c.expected) << "value " << c.value << " format \"" << c.format << "\"";
    }
}

// The default is the shortest text that reads back as the same double, so 0.1 + 0.2 needs 17
// digits and 0.1 just one. Exponents start between 1e16 and 1e17 for large values and between 1e-4
// and 1e-5 for small ones.
TEST(FormatNumberTest, DefaultTextOfDouble) {
    ExpectAll<double>({
        {0.0, "", "0"},
        {-0.0, "", "-0"},
        {0.1, "", "0.1"},
        {1.0 / 3, "", "0.3333333333333333"},
        {2.0 / 3, "", "0.6666666666666666"},
        {1e7, "", "10000000"},
        {1e-5, "", "1E-05"},
        {0.0001, "", "0.0001"},
        {0.00012345, "", "0.00012345"},
        {123456789.0, "", "123456789"},
        {1.5, "", "1.5"},
        {-2.5, "", "-2.5"},
        {100.0, "", "100"},
        {-60.0, "", "-60"},
        {123.456, "", "123.456"},
        {1e15, "", "1000000000000000"},
        {1e16, "", "10000000000000000"},
        {1e17, "", "1E+17"},
        {12345678901234567.0, "", "12345678901234568"},
        {9.223372036854775807e18, "", "9.223372036854776E+18"},
        {std::numeric_limits<double>::max(), "", "1.7976931348623157E+308"},
        {std::numeric_limits<double>::denorm_min(), "", "5E-324"},
        {0.1 + 0.2, "", "0.30000000000000004"},
        {std::numeric_limits<double>::quiet_NaN(), "", "NaN"},
        {std::numeric_limits<double>::infinity(), "", "Infinity"},
        {-std::numeric_limits<double>::infinity(), "", "-Infinity"},
        {0.1, "R", "0.1"},
        {1.0 / 3, "G", "0.3333333333333333"},
        {1.0 / 3, "G0", "0.3333333333333333"},
    });
}

// Float has its own shortest digits and goes over to exponents earlier, between 1e8 and 1e9. The
// float nearest to 123456789 is 123456792; the eight digits 12345679 are enough to identify it,
// and a zero fills the last place.
TEST(FormatNumberTest, DefaultTextOfFloat) {
    ExpectAll<float>({
        {0.0f, "", "0"},
        {0.1f, "", "0.1"},
        {0.3f, "", "0.3"},
        {1.0f / 3, "", "0.33333334"},
        {1e7f, "", "10000000"},
        {1e8f, "", "100000000"},
        {1e9f, "", "1E+09"},
        {1e-5f, "", "1E-05"},
        {16777216.0f, "", "16777216"},
        {123456789.0f, "", "123456790"},
        {2.5f, "", "2.5"},
        {std::numeric_limits<float>::max(), "", "3.4028235E+38"},
        {-1.25f, "", "-1.25"},
    });
}

// Only an exact tie goes to the even digit: 0.125 gives 0.12 and 0.375 gives 0.38, while 2.675 is
// stored slightly below the tie and gives 2.67. G turns to an exponent when the precision cannot
// hold the integer digits: 1234.5678 has four, so G3 prints 1.23E+03, while G4 prints 1234.5 as
// 1234.
TEST(FormatNumberTest, StandardFormatsOfDoubleRoundTheExactValueTiesToEven) {
    // The currency rows split their literals after \xA4 because a hex escape would otherwise
    // swallow the digit 1 that follows.
    ExpectAll<double>({
        {0.5, "F0", "0"},
        {1.5, "F0", "2"},
        {2.5, "F0", "2"},
        {3.5, "F0", "4"},
        {-0.5, "F0", "-0"},
        {-1.5, "F0", "-2"},
        {0.125, "F2", "0.12"},
        {0.375, "F2", "0.38"},
        {1.005, "F2", "1.00"},  // binary value lies below the tie
        {2.675, "F2", "2.67"},
        {0.6, "F0", "1"},
        {0.06, "F1", "0.1"},
        {-0.001, "F2", "-0.00"},
        {1234.5678, "F", "1234.57"},
        {12.5, "F1", "12.5"},
        {33.333333, "F1", "33.3"},
        {99.95, "F1", "100.0"},  // 99.9500000000000028...
        {1e20, "F0", "100000000000000000000"},
        {0.1, "F20", "0.10000000000000000555"},
        {1234.5678, "N2", "1,234.57"},
        {-1234567.891, "N", "-1,234,567.89"},
        {1e21, "N0", "1,000,000,000,000,000,000,000"},
        {0.5, "N0", "0"},
        {999.5, "N0", "1,000"},  // 999.5 is exact: ties to even gives 1000
        {0.256, "P1", "25.6 %"},
        {-0.256, "P1", "-25.6 %"},
        {0.5, "P0", "50 %"},
        {1.0, "P", "100.00 %"},
        {12.3456, "P0", "1,235 %"},
        {1234.5678, "E2", "1.23E+003"},
        {-1234.5678, "e3", "-1.235e+003"},
        {0.0, "E", "0.000000E+000"},
        {1e-10, "E1", "1.0E-010"},
        {1234.5678, "G3", "1.23E+03"},
        {0.00001234, "G3", "1.23E-05"},
        {0.0001234, "G3", "0.000123"},
        {123.0, "G2", "1.2E+02"},
        {123.0, "g2", "1.2e+02"},
        {505.0, "G2", "5E+02"},    // 5.05E+02 is a tie: to even
        {545.0, "G2", "5.4E+02"},
        {555.0, "G2", "5.6E+02"},
        {1234.5, "G4", "1234"},
        {65747.125, "F2", "65747.12"},
        {0.005, "F2", "0.01"},     // 0.005000000000000000104...
        {1234.5, "C", "\xC2\xA4" "1,234.50"},
        {-1234.5, "C0", "(\xC2\xA4" "1,234)"},
    });
}

// The value is first cut to 15 significant digits and then rounded to the places of the format. So
// 1844674407370955.25 becomes 184467440737096 followed by a zero. The section is chosen by the
// rounded result: -0.04 under "0.0" is zero and takes the third section, not the negative one. A
// negative section writes no minus of its own.
TEST(FormatNumberTest, CustomFormatsOfDoubleRoundHalfAwayFromZero) {
    ExpectAll<double>({
        {0.5, "0", "1"},
        {1.5, "0", "2"},
        {2.5, "0", "3"},
        {-0.5, "0", "-1"},
        {-2.5, "0", "-3"},
        {-0.4, "0", "-0"},
        {0.125, "0.00", "0.13"},
        {59.0, "0", "59"},
        {5.0, "00", "05"},
        {0.0, "0.##", "0"},
        {0.001, "0.##", "0"},
        {-0.001, "0.##", "-0"},
        {1.0, "0.#", "1"},
        {1.25, "0.#", "1.3"},
        {12.3, "0.##K", "12.3K"},
        {12.0, "0.##K", "12K"},
        {10.5, "0.##K", "10.5K"},
        {15.5, "0.##K", "15.5K"},
        {1.23, "0.##M", "1.23M"},
        {123.4, "0.#K", "123.4K"},
        {999.99, "0.#K", "1000K"},
        {1234.5, "0.#M", "1234.5M"},
        {1234567.891, "#,0", "1,234,568"},
        {1234567.891, "#,0.00", "1,234,567.89"},
        {0.5, "#,0", "1"},
        {1234.5, "00000", "01235"},
        {0.256, "0.0%", "25.6%"},
        {0.5, "0%", "50%"},
        {1e-10, "0.00", "0.00"},
        {1e20, "0", "100000000000000000000"},
        {1234.5678, "0.00E+00", "1.23E+03"},
        {0.000123, "0.0e0", "1.2e-4"},
        {1.0 / 3, "0.################", "0.333333333333333"},  // 15 significant digits
        {65747.125, "#,###.00", "65,747.13"},  // the same tie as "F2" above, rounded away from zero
        {0.005, "##.#", ""},
        {0.125, "#,###.00", ".13"},
        {1844674407370955.25, "#,###.00", "1,844,674,407,370,960.00"},  // 15 digits, then zeros
        {-5.5, "0.0;(0.0)", "(5.5)"},
        {0.0, "0.0;(0.0);'zero'", "zero"},
        {-0.04, "0.0;(0.0);'zero'", "zero"},
        {12.0, "'#'0", "#12"},
        {12.0, "\\#0 \"pts\"", "#12 pts"},
    });
}

// A third shows seven digits here, 0.3333333, although the default text of the same float has
// eight.
TEST(FormatNumberTest, CustomFormatsOfFloatUseSevenDigits) {
    ExpectAll<float>({
        {0.1f, "0.0000000000", "0.1000000000"},
        {1.0f / 3, "0.##########", "0.3333333"},
        {2.5f, "0", "3"},
        {12.34f, "0.#K", "12.3K"},
        {65747.125f, "#,###.00", "65,747.12"},  // 7 digits round to even first: 6574712
    });
}

// Integers round halves away from zero even in standard formats: 12350 under G3 gives 1.24E+04. A
// comma after the last digit place divides by 1000, so 1500 under "0," gives 2, while a comma
// between places groups digits. A result rounded to zero loses its minus here: -1 under "0," gives
// 0, where the double -0.4 under "0" gives -0.
TEST(FormatNumberTest, Integers) {
    ExpectAll<int>({
        {0, "", "0"},
        {-5, "", "-5"},
        {5, "D2", "05"},
        {123, "D2", "123"},
        {-5, "D3", "-005"},
        {0, "D2", "00"},
        {7, "D", "7"},
        {1234567, "N0", "1,234,567"},
        {1234567, "#,0", "1,234,567"},
        {-1234567, "#,0", "-1,234,567"},
        {999, "#,0", "999"},
        {0, "#,0", "0"},
        {1234, "N", "1,234.00"},
        {-1234, "N1", "-1,234.0"},
        {1234, "F2", "1234.00"},
        {5, "P", "500.00 %"},
        {-5, "P0", "-500 %"},
        {12345, "E2", "1.23E+004"},
        {12355, "E2", "1.24E+004"},
        {12345, "G3", "1.23E+04"},
        {12350, "G3", "1.24E+04"},
        {123, "G5", "123"},
        {5, "0", "5"},
        {5, "00", "05"},
        {123, "00", "123"},
        {0, "0", "0"},
        {0, "#", ""},
        {1500, "0,", "2"},
        {1499, "0,", "1"},
        {-1, "0,", "0"},
        {1234567, "0,,", "1"},
        {1234567, "#,##0.00", "1,234,567.00"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);zero", "zero"},
        {5, "0;(0);zero", "5"},
        {-5, "0;;zero", "-5"},
        {42, "'#'0", "#42"},
        {42, "\\#0", "#42"},
        {42, "0 'items'", "42 items"},
        {12, "0%", "1200%"},
        {12, "0\xE2\x80\xB0", "12000\xE2\x80\xB0"},
        {1234, "0.00E+00", "1.23E+03"},
        {1234, "0E0", "1E3"},
        {255, "X", "FF"},
        {255, "x4", "00ff"},
        {-1, "X", "FFFFFFFF"},
        {1234, "C", "\xC2\xA4" "1,234.00"},
    });
    // The smallest value has no positive counterpart in its own type, so its digits cannot be had
    // by simply negating it.
    EXPECT_EQ(ToString(std::numeric_limits<int>::min()), "-2147483648");
    EXPECT_EQ(ToString(std::numeric_limits<std::int64_t>::min(), "D"), "-9223372036854775808");
    EXPECT_EQ(ToString(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(ToString(std::int64_t{-1}, "X"), "FFFFFFFFFFFFFFFF");
    // The hex width follows the argument's own type. If the value were promoted to int first, this
    // would print eight digits instead of four.
    EXPECT_EQ(ToString(std::int16_t{-1}, "X"), "FFFF");
    EXPECT_EQ(ToString(std::int8_t{-1}, "x"), "ff");
    EXPECT_EQ(ToString(std::uint8_t{200}, "D4"), "0200");
    // A NUL ends a format; a format that starts with one is the default.
    EXPECT_EQ(ToString(4567, std::string_view("G\0", 2)), "4567");
    EXPECT_EQ(ToString(4567, std::string_view("\0N222", 5)), "4567");
    // 99 is the highest standard precision; three digits of the number leave 96 zeros.
    EXPECT_EQ(ToString(123, "D99"), std::string(96, '0') + "123");
}

// An unknown letter with at most two digits is an error, but a longer run of digits makes the
// format custom. In "D100" the D and the 1 are then literals and the two zeros are digit places,
// so 5 prints as D105.
TEST(FormatNumberTest, BadSpecifiersAreFormatExceptions) {
    EXPECT_THROW(ToString(5, "Z"), engine::FormatException);
    EXPECT_THROW(ToString(5, "K2"), engine::FormatException);
    EXPECT_THROW(ToString(5.0, "D2"), engine::FormatException);
    EXPECT_THROW(ToString(5.0, "X"), engine::FormatException);
    EXPECT_THROW(ToString(5.0f, "B"), engine::FormatException);
    // Round-trip is a floating-point format: integers of every width reject it.
    for (const char* format : {"R", "r", "R2", "r0", "R99"}) {
        EXPECT_THROW(ToString(5, format), engine::FormatException) << format;
        EXPECT_THROW(ToString(std::int64_t{-5}, format), engine::FormatException) << format;
        EXPECT_THROW(ToString(std::uint8_t{5}, format), engine::FormatException) << format;
    }
    // The precision after R has no effect on a floating-point value.
    EXPECT_EQ(ToString(5.0, "R2"), "5");
    EXPECT_EQ(ToString(0.1f, "r"), "0.1");
    // Non-finite values print their symbol before the format is looked at, as the runtime does.
    EXPECT_EQ(ToString(std::nan(""), "D2"), "NaN");
    // A letter followed by more than two digits is a custom format (the runtime caps
    // standard precisions at 99).
    EXPECT_EQ(ToString(5, "D100"), "D105");
    // Unterminated quotes and trailing escapes are tolerated.
    EXPECT_EQ(ToString(5, "0'abc"), "5abc");
    // A lone backslash at the end has nothing to escape and adds nothing.
    EXPECT_EQ(ToString(5, "0\\"), "5");
}

TEST(FormatNumberTest, BoolAndCharacters) {
    EXPECT_EQ(ToString(true), "True");
    EXPECT_EQ(ToString(false), "False");
    EXPECT_EQ(ToString('x'), "x");
    // A char32_t is a code point and is written as UTF-8, here in four bytes.
    EXPECT_EQ(ToString(U'\U0001F600'), "\xF0\x9F\x98\x80");
}

}  // namespace
