/*
 * Checks the text helpers in StringKit and TextKit against tables of fixed inputs and outputs:
 * number texts, generated names, display widths and cuts, emoji removal, link-aware spaces, Roman
 * numerals, Base64 and literal replacement. Most tests loop over a local array of cases, so a new
 * edge case is usually one more row. The label tests also need a live engine::Player, which
 * LabelFixture builds before it creates a GameObject with a RectTransform and a Text of known font
 * size.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/base/Exceptions.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/StringKit.h"
#include "foundation/kit/TextKit.h"

namespace {

// U+00A0 in UTF-8. As a std::string it lets + build the expected texts, which two plain literals
// could not do.
const std::string kNbsp = "\xC2\xA0";

TEST(StringKitTest, NumberTexts) {
    // Compact texts are cut, not rounded: 12345 gives 12.34k. The k starts at 10000, so 9999 stays
    // plain. Two decimals show below 100k and one from there on (123456 gives 123.4k), while a
    // whole value shows none. The handleZero column turns zero and negative numbers into two
    // dashes.
    struct Case {
        int64_t n;
        const char* compact;
        const char* grouped;
        const char* handleZero;
    } cases[] = {
        {0, "0", "0", "--"},
        {-3, "-3", "-3", "--"},
        {1, "1", "1", "1"},
        {9999, "9999", "9,999", "9,999"},
        {10000, "10k", "10,000", "10,000"},
        {10500, "10.50k", "10,500", "10,500"},
        {12045, "12.04k", "12,045", "12,045"},
        {12345, "12.34k", "12,345", "12,345"},
        {100000, "100k", "100,000", "100,000"},
        {123456, "123.4k", "123,456", "123,456"},
        {1000000, "1M", "1,000,000", "1,000,000"},
        {1234567, "1.23M", "1,234,567", "1,234,567"},
        {123456789, "123.4M", "123,456,789", "123,456,789"},
        {1234567890, "1234.5M", "1,234,567,890", "1,234,567,890"},
        {-12345, "-12.34k", "-12,345", "--"},
        {INT64_MIN, "-9223300000000M", "-9,223,372,036,854,775,808", "--"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringKit::NumberFormat(c.n), c.compact) << c.n;
        EXPECT_EQ(StringKit::NumberStr(c.n), c.grouped) << c.n;
        EXPECT_EQ(StringKit::NumberHandleZeroFormat(c.n), c.handleZero) << c.n;
    }
    EXPECT_EQ(StringKit::NumberHandleZero(0), "--");
    EXPECT_EQ(StringKit::NumberHandleZero(-3), "--");
    EXPECT_EQ(StringKit::NumberHandleZero(12345), "12345");
    EXPECT_EQ(StringKit::AccuracyFormat(1005, 1000, 2, "k"), "1.00k");  // cut, trailing zeros kept
    // The digit count is an upper limit: nine are asked for, three exist, and no zeros are added.
    EXPECT_EQ(StringKit::AccuracyFormat(1005, 1000, 9, "k"), "1.005k");
}

TEST(StringKitTest, GeneratedNamesHaveTheSyllablesAsked) {
    // Every two letters asked for make one syllable, rounded up, with at least one: 5 gives 3, and
    // 0 still gives 1.
    struct Case {
        int32_t len;
        int syllables;
    } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {5, 3}, {6, 3}};
    const std::set<std::string> vowels = {"a", "e", "i", "o", "u", "ae", "y"};
    // A fixed seed repeats the same names in each run, so a failing name can be reproduced.
    engine::Random::InitState(11);
    for (const Case& c : cases) {
        for (int round = 0; round < 20; ++round) {
            std::string name = StringKit::GenerateName(c.len);
            ASSERT_FALSE(name.empty());
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
            // Count vowel runs: one per syllable.
            int runs = 0;
            bool inVowel = false;
            for (char ch : name) {
                // Only lower-case letters are looked up, so the capital at the start is not
                // counted as a vowel. A pair such as ae is one run, because inVowel stays true
                // across it.
                bool v = std::string("aeiouy").find(ch) != std::string::npos;
                if (v && !inVowel) ++runs;
                inVowel = v;
            }
            EXPECT_EQ(runs, c.syllables) << name;
        }
    }
}

TEST(StringKitTest, WidthsCutsEmojiAndMd5) {
    const std::string cjk = "ab\xE4\xB8\xAD";  // "ab" + U+4E2D
    // In the ascii column a character without an ASCII form counts 2, and so does a literal
    // question mark: "a?b" is 1 + 2 + 1 = 4. The cjk column counts that mark as 1.
    struct Width {
        std::string text;
        int32_t ascii;
        int32_t cjk;
    } widths[] = {
        {"", 0, 0},
        {"abc", 3, 3},
        {"a?b", 4, 3},
        {cjk, 4, 4},
        {"\xF0\x9F\x98\x80", 4, 4},  // a smiley: two units, each counted 2
        {"\xC3\xA9", 2, 1},          // é: no ASCII form; a lower-case letter
    };
    for (const auto& w : widths) {
        EXPECT_EQ(StringKit::StrLength(w.text), w.ascii) << w.text;
        EXPECT_EQ(StringKit::StrLengthWithCJK(w.text), w.cjk) << w.text;
    }
    EXPECT_TRUE(StringKit::IsCJKCharacter(U'\u4E2D'));
    EXPECT_FALSE(StringKit::IsCJKCharacter(U'a'));

    // The cut stops at the first character that does not fit. With length 4, "a" uses 1 and the
    // smiley needs 4 more, so only "a" stays, although the "b" behind it would still fit.
    struct Cut {
        std::string text;
        int32_t length;
        std::string kept;
    } cuts[] = {
        {cjk, 3, "ab"},
        {cjk, 4, cjk},
        {"abc", 0, ""},
        {"a\xF0\x9F\x98\x80" "b", 4, "a"},  // a pair fits whole or not at all
        {"a\xF0\x9F\x98\x80" "b", 5, "a\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cuts) EXPECT_EQ(StringKit::RetainSpecifyLengthStr(c.text, c.length), c.kept) << c.text;

    // A byte that is not valid UTF-8 must pass through unchanged. The literals are split after
    // such escapes because a following "b" would be read as another hex digit.
    struct Emoji {
        std::string in, out;
    } emoji[] = {
        {"hi\xF0\x9F\x98\x80!", "hi!"},
        {"cut\xE2\x9C\x82here", "cuthere"},            // U+2702
        {"\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87"},  // CJK kept
        {"", ""},
        {"bad\xFF" "byte", "bad\xFF" "byte"},
    };
    for (const auto& e : emoji) EXPECT_EQ(StringKit::RemoveEmoji(e.in), e.out);
    std::string huge(200000, 'x');
    huge += "\xF0\x9F\x98\x80";
    EXPECT_EQ(StringKit::RemoveEmoji(huge).size(), 200000u);

    EXPECT_EQ(StringKit::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(StringKit::Md5Sum("http://a/b.png"), StringKit::Md5Sum("http://a/b.png"));
    std::string b = "ab\xE4\xB8\xAD";
    // The whole last character goes, here three bytes, not just the final byte.
    EXPECT_EQ(StringKit::RemoveLast(b), "ab");
    std::string empty;
    EXPECT_EQ(StringKit::RemoveLast(empty), "");
}

TEST(TextKitTest, SpacesLinksRomanAndBase64) {
    EXPECT_EQ(TextKit::ReplaceToNBSP("a b  c"), "a" + kNbsp + "b" + kNbsp + kNbsp + "c");
    // Spaces inside a link, in the tag and in its text, stay as they are; those outside become
    // no-break spaces. Two links are matched separately, so the gap between them is replaced, and
    // a line break does not end a link.
    struct Href {
        std::string in, out;
    } hrefs[] = {
        {"see <a href=x>the shop</a> now", "see" + kNbsp + "<a href=x>the shop</a>" + kNbsp + "now"},
        {"no link here", "no" + kNbsp + "link" + kNbsp + "here"},
        {"<a href=1>a b</a> <a href=2>c\nd e</a>", "<a href=1>a b</a>" + kNbsp + "<a href=2>c\nd e</a>"},
        {"", ""},
    };
    for (const auto& h : hrefs) EXPECT_EQ(TextKit::ReplaceHrefToNBSP(h.in), h.out);

    // Values outside 1 to 3999 are clamped to the nearest end: -5 reads as 1, and 5000 as 3999.
    struct Roman {
        int32_t n;
        const char* text;
    } romans[] = {{0, "I"}, {-5, "I"}, {1, "I"}, {4, "IV"}, {9, "IX"}, {14, "XIV"}, {40, "XL"},
                  {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}, {5000, "MMMCMXCIX"}};
    for (const auto& r : romans) EXPECT_EQ(TextKit::IntToRoman(r.n), r.text) << r.n;

    // The rows cover two, one and no padding signs, for inputs of 1, 5 and 3 bytes.
    struct B64 {
        std::string text, base64;
    } b64[] = {{"", ""}, {"f", "Zg=="}, {"hello", "aGVsbG8="}, {"\xE4\xB8\xAD", "5Lit"}};
    for (const auto& c : b64) {
        EXPECT_EQ(TextKit::ToBase64(c.text), c.base64);
        EXPECT_EQ(TextKit::FromBase64(c.base64), c.text);
    }
    EXPECT_THROW(TextKit::FromBase64("not base64!"), engine::FormatException);
}

TEST(TextKitTest, ReplaceTextIsLiteral) {
    // startAt counts characters, not bytes: 1 skips all three bytes of the first U+4E2D. A count
    // of -1 sets no limit, and 0 replaces nothing.
    struct Case {
        std::string text, find, replacement;
        bool ignoreCase;
        int32_t startAt, count;
        std::string out;
    } cases[] = {
        {"pay 5 gold", "5", "$1", false, 0, -1, "pay $1 gold"},         // "$1" stays as typed
        {"a.b.c", ".", "$$", false, 0, -1, "a$$b$$c"},
        {"a.b.c", ".", "-", false, 0, 1, "a-b.c"},
        {"a.b.c", ".", "-", false, 2, -1, "a.b-c"},
        {"Cat cat CAT", "cat", "dog", true, 0, -1, "dog dog dog"},
        {"Cat cat CAT", "cat", "dog", false, 0, -1, "Cat dog CAT"},
        {"x(y)z", "(y)", "[$0]", false, 0, -1, "x[$0]z"},
        {"\xE4\xB8\xAD\xE4\xB8\xAD", "\xE4\xB8\xAD", "a", false, 1, -1, "\xE4\xB8\xAD" "a"},
        {"abc", "b", "x", false, 9, -1, "abc"},   // bad start: unchanged
        {"abc", "b", "x", false, -1, -1, "abc"},
        {"abc", "b", "x", false, 0, 0, "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextKit::ReplaceText(c.text, c.find, c.replacement, c.ignoreCase, c.startAt, c.count), c.out)
            << c.text << " / " << c.find;
}

class LabelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is saved before the Player is built with its own ManualClock, so that TearDown
        // can put it back for later tests.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        auto* go = engine::GameObject::Create("Label");
        rt_ = go->AddComponent<engine::ui::RectTransform>();
        label_ = go->AddComponent<engine::ui::Text>();
        label_->fontSize = 20;  // 10 units per code point, 20 per line
    }
    void TearDown() override {
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
    engine::ui::RectTransform* rt_ = nullptr;
    engine::ui::Text* label_ = nullptr;
};

TEST_F(LabelFixture, EllipsisAndAlignmentByMeasuredWidth) {
    // When the text does not fit, one fitting character gives way to the dots: 50 wide and 20 high
    // holds 5 characters, so 4 stay. Two lines hold 10, so an eleventh character leaves 9.
    struct Case {
        float width, height;
        std::string value, out;
    } cases[] = {
        {100, 20, "short", "short"},
        {50, 20, "abcdefgh", "abcd..."},
        {50, 20, "ab cd ef", "ab" + kNbsp + "c..."},   // spaces do not break: one long word
        {50, 40, "abcdefghij", "abcdefghij"},         // two lines fit
        {50, 40, "abcdefghijk", "abcdefghi..."},
        {50, 10, "abc", "..."},                       // no line fits
        {50, 20, "", ""},
    };
    for (const auto& c : cases) {
        rt_->sizeDelta = {c.width, c.height};
        EXPECT_EQ(TextKit::EllipsisText(*label_, c.value), c.out) << c.value;
    }
    // The size passed in wins over the label's own: 30 wide holds 3 characters, so 2 stay.
    EXPECT_EQ(TextKit::EllipsisText(*label_, "abcdefgh", {30, 20}), "ab...");

    rt_->sizeDelta = {50, 20};
    EXPECT_FLOAT_EQ(TextKit::CalculateLengthOfText("abcde", *label_), 50.0f);
    // A text exactly as wide as the label (50) still counts as fitting and is centred; one more
    // character makes 60 and aligns it left. The call also sets the label's text.
    TextKit::AutoAdjustAlignment("abcde", *label_);
    EXPECT_EQ(label_->alignment, engine::ui::TextAnchor::MiddleCenter);
    EXPECT_EQ(label_->text, "abcde");
    TextKit::AutoAdjustAlignment("abcdef", *label_);
    EXPECT_EQ(label_->alignment, engine::ui::TextAnchor::MiddleLeft);
}

}  // namespace
