// The race's small helpers and the generic ones: clock formats, the cut of a text by characters,
// arrays as JSON objects and the keyed list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Exceptions.h"
#include "game/race/RaceUtils.h"
#include "game/survival/GenericHelpers.h"

namespace {

// The short format leaves out hours and days instead of adding them to the minutes: 3725 seconds
// are 1 h 2 min 5 s and read "02:05". For the long one, 90061 = 86400 + 3600 + 60 + 1.
TEST(ClockUtilsTest, Formats) {
    struct Case {
        int64_t seconds;
        const char* minutes;
        const char* full;
    } cases[] = {{0, "00:00", "0D.00H.00'00S"}, {120, "02:00", "0D.00H.02'00S"}, {3725, "02:05", "0D.01H.02'05S"},
                 {90061, "01:01", "1D.01H.01'01S"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ClockUtils::FormatMinutesSeconds(c.seconds), c.minutes) << c.seconds;
        EXPECT_EQ(ClockUtils::FormatDaysHoursMinutesSeconds(c.seconds), c.full) << c.seconds;
    }
    // The lower bound rules out a clock that counts in seconds.
    EXPECT_GT(ClockUtils::NowMilliseconds(), 1'600'000'000'000);
    EXPECT_EQ(ClockUtils::NowSeconds(), ClockUtils::NowMilliseconds() / 1000);
}

// Length counts like UTF-16: an emoji takes two units, other characters here one. After "ab" a
// maximum of 3 would cut the emoji in half, so it is dropped; 4 keeps it. The dots come on top of
// the maximum.
TEST(RaceUtilsTest, TruncateCutsByCharactersAndNeverSplitsAPair) {
    struct Case {
        const char* text;
        int32_t maximum;
        const char* out;
    } cases[] = {
        {"abcdefghijklm", 13, "abcdefghijklm"},      // exactly the maximum: unchanged
        {"abcdefghijklmn", 13, "abcdefghijklm..."},  // one longer
        {"", 8, ""},
        {"abc", 0, "..."},
        {"h\xC3\xA9llo", 2, "h\xC3\xA9..."},                    // a two-byte character is one unit
        {"ab\xF0\x9F\x98\x80" "cd", 3, "ab..."},                // the pair would be split: left out
        {"ab\xF0\x9F\x98\x80" "cd", 4, "ab\xF0\x9F\x98\x80..."},  // it fits whole
    };
    for (const auto& c : cases) EXPECT_EQ(RaceUtils::Truncate(c.text, c.maximum), c.out) << c.text << " " << c.maximum;
}

TEST(JsonArraysTest, ItemsRoundTripAndBadTextFailsClearly) {
    EXPECT_EQ(JsonArrays::ToJson<int>({1, 2}), R"({"Items":[1,2]})");
    EXPECT_EQ(JsonArrays::FromJson<int>(R"({"Items":[1,2]})"), (std::vector<int>{1, 2}));
    EXPECT_EQ(JsonArrays::FromJson<std::string>(R"({"Items":[]})"), std::vector<std::string>{});
    // Each is refused with the same exception: empty or broken text, a bare array, a key in the
    // wrong case, a value that is no array and an item of the wrong type.
    for (const char* bad : {"", "{", "[1,2]", R"({"items":[1]})", R"({"Items":3})", R"({"Items":["x"]})"})
        EXPECT_THROW(JsonArrays::FromJson<int>(bad), engine::ArgumentException) << bad;
}

TEST(KeyedListTest, AFirstKeyWinsAndRemoveTakesItsItem) {
    KeyedList<std::string> list;
    list.Add(1, "a");
    // A second item under a used key is dropped without an error.
    list.Add(1, "b");
    list.Add(2, "c");
    EXPECT_EQ(list.GetItems(), (std::vector<std::string>{"a", "c"}));
    std::string got;
    EXPECT_TRUE(list.TryGet(1, got));
    EXPECT_EQ(got, "a");
    list.Remove(1);
    EXPECT_FALSE(list.TryGet(1, got));
    EXPECT_EQ(list.GetItems(), std::vector<std::string>{"c"});
    // Removing an unknown key changes nothing.
    list.Remove(7);
    EXPECT_EQ(list.GetItems().size(), 1u);
}

}  // namespace
