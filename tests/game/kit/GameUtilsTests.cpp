// Cutting chat texts to a display width.
#include <gtest/gtest.h>

#include "game/kit/GameUtils.h"

namespace {

TEST(GameUtilsTest, CutToWidthCountsWideCharactersTwiceAndKeepsEmojiWhole) {
    const std::string wide6 = "\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xb8\x96\xe7\x95\x8c\xe6\x9c\x8b\xe5\x8f\x8b";  // six CJK
    const std::string wide5 = wide6.substr(0, 15);
    const std::string emoji = "\xf0\x9f\x98\x80";  // outside the basic plane: two UTF-16 units
    struct Case {
        std::string text;
        int32_t limit;
        std::string cut;
    };
    for (const Case& c : {
             Case{"abcdefghijk", 10, "abcdefghij"},
             Case{wide6, 10, wide5},
             Case{"abcdefg" + emoji, 10, "abcdefg"},   // 7 + 4 passes: the emoji goes whole
             Case{"abcdef" + emoji, 10, "abcdef" + emoji},
             Case{"abc", 0, ""},
             Case{"abc", -3, ""},
             Case{"", 5, ""},
             Case{"ab\xff" "cd", 4, "ab\xff"},  // a stray byte counts as one wide unit
         }) {
        EXPECT_EQ(GameUtils::CutToWidth(c.text, c.limit), c.cut) << c.text << " / " << c.limit;
    }
}

}  // namespace
