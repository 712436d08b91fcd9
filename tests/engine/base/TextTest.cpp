// UTF-16 unit semantics over UTF-8 strings, invalid UTF-8, character classes and string helpers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"

namespace {

namespace text = engine::text;

// Test strings, written as UTF-8 bytes.
const std::string kCjk = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";  // 日本語
// One visible character but two units, because the accent U+0301 is a code point of its own.
// Nothing here is composed or normalized.
const std::string kEAcute = "e\xCC\x81";                          // e + combining acute
const std::string kSmile = "\xF0\x9F\x98\x80";                     // U+1F600, a surrogate pair
const std::string kThumbs = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";   // thumbs up + skin tone: two pairs
// U+FFFD, the replacement character: three bytes but one unit. Malformed input and lone surrogate
// halves are expected to turn into it when text is decoded or written back as UTF-8.
const std::string kFffd = "\xEF\xBF\xBD";

// Malformed bytes count as the replacements they would decode to. F0 9F 98 is one cut-off sequence
// and counts 1, while C0 AF counts 2 because C0 can't begin a sequence and AF can't stand alone.
TEST(TextTest, LengthCountsUtf16Units) {
    const std::pair<std::string, int> cases[] = {
        {"", 0},        {"abc", 3},          {kCjk, 3},   {kEAcute, 2},           {kSmile, 2},
        {"a" + kSmile + "b", 4}, {kThumbs, 4}, {"\xFF", 1}, {"\xF0\x9F\x98", 1}, {"\xE2\x82", 1},
        {"\xC0\xAF", 2},
    };
    for (const auto& [s, units] : cases) {
        EXPECT_EQ(text::Length(s), units) << s;
    }
}

// Positions and lengths are units, so a cut may fall inside a surrogate pair. Substring rejects
// ranges outside the string, whereas the two Cut functions clamp their limit.
TEST(TextTest, SubstringAndCutsInUnits) {
    const std::string s = "a" + kSmile + "b";  // units: a, high, low, b
    EXPECT_EQ(text::Substring(s, 1, 2), kSmile);
    // Half a pair has no UTF-8 form, so it comes back as U+FFFD. That still counts as one unit, so
    // the result keeps the length that was asked for.
    EXPECT_EQ(text::Substring(s, 1, 1), kFffd);        // high half alone
    EXPECT_EQ(text::Substring(s, 2, 2), kFffd + "b");  // low half alone
    EXPECT_EQ(text::Substring(s, 3), "b");
    // A start equal to the length is allowed and gives an empty string; one more, as with "abc"
    // and 4 below, throws.
    EXPECT_EQ(text::Substring(s, 4), "");
    EXPECT_EQ(text::Substring(kCjk, 1), "\xE6\x9C\xAC\xE8\xAA\x9E");
    EXPECT_EQ(text::Substring(kCjk, 1, 1), "\xE6\x9C\xAC");
    // Only one unit is left after index 2, so asking for two throws instead of returning the
    // shorter rest.
    EXPECT_THROW(text::Substring("abc", 2, 2), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(text::Substring("abc", 4), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(text::Substring("abc", -1, 1), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(text::Substring("abc", 0, -1), engine::ArgumentOutOfRangeException);

    // One row for both cutting functions: plain is expected from CutToUnits, keepPairs from
    // CutToUnitsKeepPairs. The two differ just where the limit falls between the halves of a pair.
    struct Cut {
        std::string in;
        int units;
        std::string plain;
        std::string keepPairs;
    };
    // Limits below zero act as zero and limits past the end return the whole string. In the last
    // row units 0 and 1 are the thumb and unit 2 is the high half of the skin tone: the plain cut
    // replaces that half, the other drops it and ends up with two units.
    const Cut cuts[] = {
        {"abcdef", 3, "abc", "abc"},
        {"abc", 10, "abc", "abc"},
        {"abc", 0, "", ""},
        {"abc", -2, "", ""},
        {kCjk, 2, "\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},
        {kEAcute + "x", 1, "e", "e"},  // the combining mark is a unit of its own
        {s, 2, "a" + kFffd, "a"},
        {s, 3, "a" + kSmile, "a" + kSmile},
        {kThumbs, 3, std::string("\xF0\x9F\x91\x8D") + kFffd, "\xF0\x9F\x91\x8D"},
    };
    for (const auto& c : cuts) {
        EXPECT_EQ(text::CutToUnits(c.in, c.units), c.plain) << c.in << " " << c.units;
        EXPECT_EQ(text::CutToUnitsKeepPairs(c.in, c.units), c.keepPairs) << c.in << " " << c.units;
        // The plain cut has exactly the clamped number of units even when it splits a pair, since
        // U+FFFD takes the place of the half. The pair-keeping cut can be one unit shorter, so it
        // isn't held to this.
        EXPECT_EQ(text::Length(text::CutToUnits(c.in, c.units)), std::max(0, std::min(c.units, text::Length(c.in))));
    }
}

TEST(TextTest, UnitIndexesAndOffsets) {
    const std::string s = "a" + kSmile + "b";
    EXPECT_EQ(text::CharAt(s, 0), u'a');
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, are added to D800 and its lower
    // ten, 0x200, to DC00, which gives D83D and DE00.
    EXPECT_EQ(text::CharAt(s, 1), char16_t(0xD83D));
    EXPECT_EQ(text::CharAt(s, 2), char16_t(0xDE00));
    EXPECT_EQ(text::CharAt(s, 3), u'b');
    // Index 4 is the length, and there is no unit to read there. Substring and ByteOffset accept
    // the same value because they treat it as a position.
    EXPECT_THROW(text::CharAt(s, 4), engine::IndexOutOfRangeException);
    EXPECT_EQ(text::ByteOffset(s, 1), 1u);
    // The low half has no byte of its own, so unit 2 maps back to byte 1, where the pair's four
    // bytes begin. Unit 3 then lies at 1 + 4 = 5.
    EXPECT_EQ(text::ByteOffset(s, 2), 1u);
    EXPECT_EQ(text::ByteOffset(s, 3), 5u);
    EXPECT_EQ(text::ByteOffset(s, 4), 6u);
    EXPECT_THROW(text::ByteOffset(s, 5), engine::ArgumentOutOfRangeException);
    // The reverse mapping: byte 5 is where b starts, which is unit 3. An offset past the end is
    // clamped to the length in units instead of throwing.
    EXPECT_EQ(text::UnitIndex(s, 5), 3);
    EXPECT_EQ(text::UnitIndex(s, 100), 4);
}

TEST(TextTest, Utf16Conversion) {
    const std::string s = "a" + kCjk + kSmile;
    const std::u16string u = text::ToUtf16(s);
    EXPECT_EQ(u, u"a\u65E5\u672C\u8A9E\U0001F600");
    EXPECT_EQ(text::ToUtf8(u), s);
    EXPECT_EQ(text::ToUtf8(std::u16string(1, char16_t(0xD83D))), kFffd);
    // The literal is split because b is also a hex digit and would otherwise be read as part of
    // the \x escape. Other literals here are split for the same reason.
    EXPECT_EQ(text::ToUtf8(u"a\xDE00" u"b"), "a" + kFffd + "b");
    // The first high half is followed by another high half, so it is replaced alone. The second
    // must still join the low half after it, so decoding may not skip a unit after an error.
    EXPECT_EQ(text::ToUtf8(u"\xD83D\xD83D\xDE00"), kFffd + kSmile);
    EXPECT_EQ(text::ToUtf32(kSmile), U"\U0001F600");
}

TEST(TextTest, InvalidUtf8BecomesOneReplacementPerMaximalSubpart) {
    // In the last row F1 80 80, E1 80 and C2 are three sequences cut short, giving three
    // replacements before b. The stray 80 after b gives one, and 80 BF after c gives two, as
    // neither continues anything.
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "abc"},
        {kFffd, kFffd},
        {"\xFF", kFffd},
        {"\x80", kFffd},
        {"\xC0\xAF", kFffd + kFffd},                    // overlong lead is never valid
        {"\xE0\x80\xAF", kFffd + kFffd + kFffd},        // E0 needs A0..BF next
        {"\xED\xA0\x80", kFffd + kFffd + kFffd},        // encoded surrogate
        {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},  // above U+10FFFF
        {"\xF0\x9F\x98", kFffd},                        // truncated pair: one subpart
        {"\xF0\x9F\x98" "a", kFffd + "a"},
        {"\xE2\x82" "x", kFffd + "x"},
        {"a\xF1\x80\x80\xE1\x80\xC2" "b\x80" "c\x80\xBF" "d",
         "a" + kFffd + kFffd + kFffd + "b" + kFffd + "c" + kFffd + kFffd + "d"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(text::SanitizeUtf8(in), out) << in;
        // A string is valid exactly when sanitizing leaves it unchanged. The row holding a real
        // U+FFFD matters here: that character in the input is valid and must not be taken for a
        // sign of damage.
        EXPECT_EQ(text::IsValidUtf8(in), in == out) << in;
        // The trip through UTF-16 must place the same number of replacements as SanitizeUtf8, or
        // unit indexes would disagree with sanitized text.
        EXPECT_EQ(text::ToUtf8(text::ToUtf16(in)), out) << in;
    }
}

TEST(TextTest, CharacterClasses) {
    using text::UnicodeCategory;
    for (char32_t c : {U' ', U'\t', U'\n', U'\r', U'\v', U'\f', char32_t(0x85), char32_t(0xA0), char32_t(0x1680),
                       char32_t(0x2000), char32_t(0x2028), char32_t(0x2029), char32_t(0x3000)}) {
        // The cast makes the message show a number; C++20 streams don't print char32_t.
        EXPECT_TRUE(text::IsWhiteSpace(c)) << std::hex << unsigned(c);
    }
    // U+200B, U+FEFF and U+180E look blank or have no width, but Unicode classes them as format
    // characters, so trimming and splitting must leave them alone.
    for (char32_t c : {U'a', char32_t(0x200B), char32_t(0xFEFF), char32_t(0x180E), U'\0'}) {
        EXPECT_FALSE(text::IsWhiteSpace(c)) << std::hex << unsigned(c);
    }
    EXPECT_TRUE(text::IsLetter(U'a'));
    EXPECT_TRUE(text::IsLetter(0x4E00));
    EXPECT_FALSE(text::IsLetter(U'1'));
    EXPECT_TRUE(text::IsDigit(0x0665));  // Arabic-Indic five
    EXPECT_TRUE(text::IsDigit(0xFF15));  // full-width five
    EXPECT_FALSE(text::IsDigit(0x00B2)); // superscript two is a number, not a digit
    EXPECT_TRUE(text::IsNumber(0x00B2));
    EXPECT_TRUE(text::IsLetterOrDigit(U'7'));
    EXPECT_TRUE(text::IsPunctuation(U'!'));
    EXPECT_TRUE(text::IsPunctuation(U'-'));
    EXPECT_TRUE(text::IsPunctuation(0x3002));
    // Punctuation and symbols are separate classes: the hyphen is a dash and belongs to the first,
    // the plus is a mathematical sign and belongs to the second.
    EXPECT_FALSE(text::IsPunctuation(U'+'));
    EXPECT_TRUE(text::IsSymbol(U'+'));
    EXPECT_TRUE(text::IsUpper(U'A'));
    EXPECT_FALSE(text::IsUpper(0x01C5));  // title case
    EXPECT_TRUE(text::IsLower(0x00E9));
    EXPECT_TRUE(text::IsSurrogate(0xD83D));
    EXPECT_TRUE(text::IsHighSurrogate(0xD83D));
    EXPECT_TRUE(text::IsLowSurrogate(0xDE00));
    EXPECT_FALSE(text::IsHighSurrogate(0xDE00));

    // 0x0378 is a gap inside the Unicode range, while 0x110000 lies just beyond its end. Both give
    // OtherNotAssigned, so an out-of-range value needs no check by the caller.
    const std::pair<char32_t, UnicodeCategory> categories[] = {
        {U'A', UnicodeCategory::UppercaseLetter},      {0x4E00, UnicodeCategory::OtherLetter},
        {0x0301, UnicodeCategory::NonSpacingMark},     {0x20DD, UnicodeCategory::EnclosingMark},
        {0x2160, UnicodeCategory::LetterNumber},       {0x00B2, UnicodeCategory::OtherNumber},
        {0x200B, UnicodeCategory::Format},             {0xD800, UnicodeCategory::Surrogate},
        {0xDFFF, UnicodeCategory::Surrogate},          {0x1F600, UnicodeCategory::OtherSymbol},
        {0x2702, UnicodeCategory::OtherSymbol},        {0x0378, UnicodeCategory::OtherNotAssigned},
        {0xE000, UnicodeCategory::PrivateUse},         {0x3000, UnicodeCategory::SpaceSeparator},
        {U'_', UnicodeCategory::ConnectorPunctuation}, {U'(', UnicodeCategory::OpenPunctuation},
        {U'$', UnicodeCategory::CurrencySymbol},       {U'^', UnicodeCategory::ModifierSymbol},
        {U'\x01', UnicodeCategory::Control},           {0x110000, UnicodeCategory::OtherNotAssigned},
    };
    for (const auto& [c, k] : categories) {
        EXPECT_EQ(text::GetUnicodeCategory(c), k) << std::hex << unsigned(c);
    }
}

TEST(TextTest, InvariantCase) {
    // Mapping is one code point to one, so ß doesn't grow into SS, and the dotless ı isn't turned
    // into a plain I.
    EXPECT_EQ(text::ToUpperInvariant("abc \xC3\xA9 \xC3\x9F \xC4\xB1"), "ABC \xC3\x89 \xC3\x9F \xC4\xB1");  // ß, ı stay
    EXPECT_EQ(text::ToLowerInvariant("\xC3\x80\xC4\xB0I"), "\xC3\xA0\xC4\xB0i");                          // İ stays
    EXPECT_EQ(text::ToUpperInvariant(kCjk + kSmile), kCjk + kSmile);
    // Changing case decodes the text, so an invalid byte comes back as U+FFFD. Trim, tested below,
    // leaves such a byte as it is.
    EXPECT_EQ(text::ToUpperInvariant("\xFF"), kFffd);
}

TEST(TextTest, EmptyWhiteSpaceAndTrim) {
    EXPECT_TRUE(text::IsNullOrEmpty(""));
    EXPECT_FALSE(text::IsNullOrEmpty(" "));
    // An optional without a value plays the part of null and counts as empty as well as blank.
    EXPECT_TRUE(text::IsNullOrEmpty(std::optional<std::string>{}));
    EXPECT_TRUE(text::IsNullOrWhiteSpace(" \t\xE3\x80\x80"));
    EXPECT_TRUE(text::IsNullOrWhiteSpace(std::optional<std::string>{}));
    EXPECT_FALSE(text::IsNullOrWhiteSpace(" a"));
    EXPECT_FALSE(text::IsNullOrWhiteSpace(std::optional<std::string>{"x"}));

    // The end holds U+00A0 and U+3000, so trimming has to decode multi-byte characters backwards.
    // The space between a and b stays.
    const std::string padded = " \t a b \xC2\xA0\xE3\x80\x80";
    EXPECT_EQ(text::Trim(padded), "a b");
    EXPECT_EQ(text::TrimStart(padded), "a b \xC2\xA0\xE3\x80\x80");
    EXPECT_EQ(text::TrimEnd(padded), " \t a b");
    EXPECT_EQ(text::Trim("   "), "");
    EXPECT_EQ(text::Trim("x\xFF "), "x\xFF");
    EXPECT_EQ(text::Trim("--a-b--", U"-"), "a-b");
    // The second argument is a set of characters, not a suffix: commas and semicolons are removed
    // in whatever order they come.
    EXPECT_EQ(text::TrimEnd("a,;,", U",;"), "a");
    EXPECT_EQ(text::TrimStart(kSmile + "a", U"\U0001F600"), "a");
}

TEST(TextTest, SplitJoinReplace) {
    using text::SplitOptions;
    using V = std::vector<std::string>;
    EXPECT_EQ(text::Split("a,b,,c", ','), (V{"a", "b", "", "c"}));
    EXPECT_EQ(text::Split("a,b,,c,", ',', SplitOptions::RemoveEmptyEntries), (V{"a", "b", "c"}));
    EXPECT_EQ(text::Split(" a , b ,  ", ',', SplitOptions::TrimEntries), (V{"a", "b", ""}));
    // Trimming comes before the empty check, so the last piece, two spaces, becomes empty and is
    // dropped. With trimming alone it stays as an empty string.
    EXPECT_EQ(text::Split(" a , b ,  ", ',', SplitOptions::TrimEntries | SplitOptions::RemoveEmptyEntries),
              (V{"a", "b"}));
    EXPECT_EQ(text::Split("a--b--", "--"), (V{"a", "b", ""}));
    // An empty separator splits nothing and gives the whole input as one piece, whereas Replace
    // throws on an empty search string.
    EXPECT_EQ(text::Split("abc", ""), (V{"abc"}));
    // Empty input still gives one empty piece, so the result has no elements only when empty
    // entries are removed.
    EXPECT_EQ(text::Split("", ','), (V{""}));
    EXPECT_EQ(text::Split("", ',', SplitOptions::RemoveEmptyEntries), V{});
    EXPECT_EQ(text::Split(kCjk, U'\u672C'), (V{"\xE6\x97\xA5", "\xE8\xAA\x9E"}));
    // An empty set of separators means any white space, including U+3000.
    EXPECT_EQ(text::SplitAny("a b\tc\xE3\x80\x80" "d", U""), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(text::SplitAny("a;b,c", U",;"), (V{"a", "b", "c"}));

    EXPECT_EQ(text::Join(",", V{"a", "b", "c"}), "a,b,c");
    EXPECT_EQ(text::Join(",", V{}), "");
    EXPECT_EQ(text::Join("-", std::vector<int>{1, 2, 3}), "1-2-3");
    EXPECT_EQ(text::Join("; ", std::vector<double>{0.1, 2.5}), "0.1; 2.5");

    EXPECT_EQ(text::Replace("aXbXc", "X", "--"), "a--b--c");
    // Matches are taken from left to right without overlap: the first two letters become b and the
    // single one left no longer matches.
    EXPECT_EQ(text::Replace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(text::Replace("a b", U' ', U'\u00A0'), "a\xC2\xA0" "b");
    EXPECT_THROW(text::Replace("abc", "", "x"), engine::ArgumentException);
}

TEST(TextTest, OrdinalSearchAndComparison) {
    using text::StringComparison;
    const std::string s = "a" + kSmile + "b" + kSmile;  // units: a hi lo b hi lo
    EXPECT_EQ(text::IndexOf(s, "b"), 3);
    EXPECT_EQ(text::IndexOf(s, kSmile), 1);
    // Unit 2 is the low half of the first pair, so that pair can't match any more and the search
    // goes on to the second, at 4.
    EXPECT_EQ(text::IndexOf(s, kSmile, 2), 4);  // starts inside the first pair
    EXPECT_EQ(text::IndexOf(s, "z"), -1);
    EXPECT_EQ(text::IndexOf(s, ""), 0);
    // An empty needle is found where the search starts, even at the very end, 6. A start of 7
    // throws.
    EXPECT_EQ(text::IndexOf(s, "", 6), 6);
    EXPECT_THROW(text::IndexOf(s, "b", 7), engine::ArgumentOutOfRangeException);
    EXPECT_EQ(text::IndexOf(s, U'b'), 3);
    EXPECT_EQ(text::LastIndexOf(s, kSmile), 4);
    EXPECT_EQ(text::LastIndexOf(s, ""), 6);
    EXPECT_EQ(text::LastIndexOf("abcabc", U'b'), 4);
    EXPECT_TRUE(text::Contains(s, "b" + kSmile));
    EXPECT_TRUE(text::Contains(kCjk, U'\u8A9E'));

    EXPECT_EQ(text::IndexOf("Hello", "LL"), -1);
    EXPECT_EQ(text::IndexOf("Hello", "LL", StringComparison::OrdinalIgnoreCase), 2);
    // Results stay in units of the whole string, not relative to the start: the pair takes 0 and
    // 1, x is 2, so the match is at 3.
    EXPECT_EQ(text::IndexOf(kSmile + "xAbA", "aba", 2, StringComparison::OrdinalIgnoreCase), 3);
    EXPECT_EQ(text::LastIndexOf("abAB", "ab", StringComparison::OrdinalIgnoreCase), 2);
    EXPECT_TRUE(text::StartsWith("Hello", "He"));
    EXPECT_FALSE(text::StartsWith("Hello", "he"));
    EXPECT_TRUE(text::StartsWith("Hello", "he", StringComparison::OrdinalIgnoreCase));
    EXPECT_FALSE(text::StartsWith("He", "Hello", StringComparison::OrdinalIgnoreCase));
    EXPECT_TRUE(text::EndsWith("\xC3\x80" "B", "\xC3\xA0" "b", StringComparison::OrdinalIgnoreCase));
    // Ignoring case compares single characters, so ß never equals SS.
    EXPECT_FALSE(text::EndsWith("stra\xC3\x9F" "e", "SSE", StringComparison::OrdinalIgnoreCase));
    EXPECT_TRUE(text::EndsWith("abc", U'c'));
    EXPECT_TRUE(text::StartsWith(kSmile, U'\U0001F600'));
    EXPECT_TRUE(text::Equals("\xC3\x80\xC3\x89", "\xC3\xA0\xC3\xA9", StringComparison::OrdinalIgnoreCase));
    EXPECT_FALSE(text::Equals("abc", "ABC"));
    EXPECT_FALSE(text::Equals("abc", "ab", StringComparison::OrdinalIgnoreCase));

    // Only the sign of the result is tested, not its size. A string that extends another one sorts
    // after it.
    EXPECT_LT(text::CompareOrdinal("a", "b"), 0);
    EXPECT_GT(text::CompareOrdinal("ab", "a"), 0);
    EXPECT_EQ(text::CompareOrdinal("ab", "ab"), 0);
    // UTF-16 order puts U+FFFF after a pair, unlike the UTF-8 byte order.
    EXPECT_GT(text::CompareOrdinal("\xEF\xBF\xBF", kSmile), 0);
    EXPECT_EQ(text::Compare("ABC", "abc", StringComparison::OrdinalIgnoreCase), 0);
}

}  // namespace
