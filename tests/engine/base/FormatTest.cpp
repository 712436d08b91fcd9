// Composite formatting: items, alignment, escapes, argument kinds and malformed formats.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"

namespace demo {

// Covers a type with a ToString member that takes no format; the member itself calls Format, so
// the calls nest.
struct Point {
    int x = 0;
    int y = 0;
    std::string ToString() const { return engine::Format("({0}, {1})", x, y); }
};

struct Money {
    double amount = 0;
};
// A free function beside the type, which argument-dependent lookup can find from the engine's
// templates.
std::string ToString(const Money& m) { return engine::Format("{0:F2}$", m.amount); }

struct Stamp {
    // Receives the text after the colon unchanged and returns it, so the test can see what was
    // passed on.
    std::string ToString(std::string_view format) const { return "stamp[" + std::string(format) + "]"; }
};

// Kind has no ToString and is formatted as its underlying number, so B under D2 is 07; Named has
// one, and its text is used instead.
enum class Kind { A = 3, B = 7 };
enum class Named { Red };
std::string ToString(Named) { return "Red"; }

}  // namespace demo

namespace {

using engine::Format;
using engine::FormatException;

// Items use the number rules: 12.25 is an exact tie and goes to the even 12.2, while 0.05 is
// stored slightly above the tie and gives 0.1.
TEST(FormatTest, FormatsTheTextsTheClientUses) {
    EXPECT_EQ(Format("{0:D2}:{1:D2}", 5, 7), "05:07");
    EXPECT_EQ(Format("{0:00}:{1:00}:{2:00}", 1, 2, 5), "01:02:05");
    EXPECT_EQ(Format("{0:0}d {1:00}h:{2:00}m", 1, 1, 1), "1d 01h:01m");
    EXPECT_EQ(Format("{0:0}d {1:00}:{2:00}:{3:00}", 1, 1, 1, 1), "1d 01:01:01");
    EXPECT_EQ(Format("{0}h {1}min", 3, 20), "3h 20min");
    EXPECT_EQ(Format("{0:F1}%", 12.25), "12.2%");
    EXPECT_EQ(Format("{0:f1}", 0.05), "0.1");
    EXPECT_EQ(Format("{0:F0}", 2.5), "2");
    EXPECT_EQ(Format("{0:F2}", 1.0), "1.00");
    EXPECT_EQ(Format("{0:#,0}", 1234567), "1,234,567");
    EXPECT_EQ(Format("{0:#,0}", std::int64_t{-9876543210}), "-9,876,543,210");
    EXPECT_EQ(Format("{0:D}", 42), "42");
    EXPECT_EQ(Format("{0}/{1}/{2}", 2024, 3, 9), "2024/3/9");
    EXPECT_EQ(Format("{0}pt", 120), "120pt");
    EXPECT_EQ(Format("hour_ago_format,{0}", 5), "hour_ago_format,5");
    EXPECT_EQ(Format("{0}{1}", 12, "k"), "12k");
    EXPECT_EQ(Format("{0}.{1}", "MainUI.Phone", 14), "MainUI.Phone.14");
}

// The width counts UTF-16 units, not bytes: two kanji take six bytes but two units, so width 3
// adds one space. Padding comes after the item's own format, as in "{0,5:F1}".
TEST(FormatTest, EscapesAlignmentAndRepeatedItems) {
    EXPECT_EQ(Format("{{0}} is {0}", 1), "{0} is 1");
    EXPECT_EQ(Format("a}}b{{"), "a}b{");
    EXPECT_EQ(Format("[{0,5}|{0,-5}]", 42), "[   42|42   ]");
    EXPECT_EQ(Format("[{0,5:F1}]", 2.25), "[  2.2]");
    EXPECT_EQ(Format("[{0 , -4 :D2}]", 7), "[07  ]");
    EXPECT_EQ(Format("[{0,3}]", "\xE6\x97\xA5\xE6\x9C\xAC"), "[ \xE6\x97\xA5\xE6\x9C\xAC]");  // 2 units
    EXPECT_EQ(Format("[{0,3}]", "\xF0\x9F\x98\x80"), "[ \xF0\x9F\x98\x80]");                  // a pair is 2 units
    // The width is a minimum; longer text is not cut.
    EXPECT_EQ(Format("[{0,2}]", "long"), "[long]");
    EXPECT_EQ(Format("{1}{0}{1}", 'a', std::string("b")), "bab");
    EXPECT_EQ(Format("{0:}", 5), "5");
    EXPECT_EQ(Format("{0:'{{'0'}}'}", 5), "{5}");
    EXPECT_EQ(Format("no items"), "no items");
}

TEST(FormatTest, ArgumentKinds) {
    const char* none = nullptr;
    std::string_view view = "view";
    EXPECT_EQ(Format("{0} {1} {2}", true, false, "text"), "True False text");
    EXPECT_EQ(Format("{0:D2}", true), "True");  // the format of a non-number is ignored
    // A null C string and a bare nullptr both give empty text.
    EXPECT_EQ(Format("[{0}][{1}][{2}]", none, nullptr, view), "[][][view]");
    // The 8-bit types must print as numbers here, not as characters.
    EXPECT_EQ(Format("{0} {1} {2} {3}", std::int8_t{-8}, std::uint8_t{200}, short{-3}, 4000000000u),
              "-8 200 -3 4000000000");
    EXPECT_EQ(Format("{0:X}|{1:X}", std::int8_t{-1}, std::int16_t{-2}), "FF|FFFE");
    EXPECT_EQ(Format("{0} {1}", 0.1f, 0.1), "0.1 0.1");
    EXPECT_EQ(Format("{0}", 1.0f / 3), "0.33333334");
    EXPECT_EQ(Format("{0}", demo::Point{1, -2}), "(1, -2)");
    EXPECT_EQ(Format("{0}", demo::Money{2.5}), "2.50$");
    EXPECT_EQ(Format("{0:abc}", demo::Stamp{}), "stamp[abc]");
    EXPECT_EQ(Format("{0} {0:D2}", demo::Kind::B), "7 07");
    EXPECT_EQ(Format("{0}", demo::Named::Red), "Red");
    EXPECT_EQ(Format("{0}", U'\u00E9'), "\xC3\xA9");
}

TEST(FormatTest, AppendFormatAddsToTheTarget) {
    std::string s = "t=";
    engine::AppendFormat(s, "{0:D3}", 9);
    EXPECT_EQ(s, "t=009");
}

TEST(FormatTest, MalformedFormatsAreFormatExceptions) {
    // Each entry is tried with one argument, so "x{1}" is well formed but its index is out of
    // range. The last entry holds a number too large even for 64 bits, which the parser must
    // reject rather than wrap.
    const char* bad[] = {
        "{",      "}",       "{0",     "{0}}",    "{ 0}",     "{a}",     "{-1}",   "{0,}",
        "{0,-}",  "{0,x}",   "{0:D2",  "{0:{}",   "{0,3",     "{0 x}",   "x{1}",   "{0:D2}}",
        "{0,-3:", "{1000000000}", "{0,99999999999}", "{99999999999999999999}",
    };
    for (const char* f : bad) {
        EXPECT_THROW(Format(f, 1), FormatException) << '"' << f << '"';
    }
    // The item is well formed here; the error comes from the number's own specifier and has the
    // same type.
    EXPECT_THROW(Format("{0:Q}", 1), FormatException);
    EXPECT_THROW(Format("{2}", 1, 2), FormatException);
    try {
        Format("{1}", 1);
        FAIL();
    } catch (const FormatException& e) {
        EXPECT_STREQ(e.TypeName(), "FormatException");
        // Only a part of the message is fixed, so the rest of its wording may change.
        EXPECT_NE(std::string(e.what()).find("argument list"), std::string::npos);
    }
}

}  // namespace
