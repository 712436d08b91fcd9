/*
 * Checks regular expression matching, replacing and splitting on short strings. One table drives
 * the Replace cases, each row compiling its own pattern, and single checks cover options,
 * escaping, the pattern cache and bad input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/text/Regex.h"

using engine::text::Regex;
using engine::text::RegexOptions;

namespace {

TEST(RegexTest, MatchReplaceAndSplit) {
    Regex digits("(\\d+)-(\\d+)");
    auto m = digits.Match("id 12-345 end");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Index(), 3u);
    EXPECT_EQ(m->GroupValue("id 12-345 end", 2), "345");
    EXPECT_FALSE(digits.IsMatch("none"));

    // With literal true, "$2:$1" is inserted as it stands; otherwise groups are filled in and $$
    // gives one $. A count of -1 replaces all matches, and 1 stops after the first, leaving "3-4".
    // The pattern x* matches empty at all four positions of "abc", giving "-a-b-c-".
    struct Case {
        std::string pattern, subject, replacement;
        bool literal;
        int count;
        std::string out;
    } cases[] = {
        {"(\\d+)-(\\d+)", "1-2 3-4", "$2:$1", false, -1, "2:1 4:3"},
        {"(\\d+)-(\\d+)", "1-2 3-4", "$2:$1", true, -1, "$2:$1 $2:$1"},
        {"(\\d+)-(\\d+)", "1-2 3-4", "${1}$$", false, 1, "1$ 3-4"},
        {"x*", "abc", "-", true, -1, "-a-b-c-"},
        {"\\p{Lu}", "aBcD", "_", true, -1, "a_c_"},
        {"\\s+", "a\xC2\xA0 b", " ", true, -1, "a b"},  // Unicode white space
        {"[\\x{10000}-\\x{10FFFF}]", "a\xF0\x9F\x98\x80z", "", true, -1, "az"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Regex(c.pattern).Replace(c.subject, c.replacement, c.literal, c.count), c.out) << c.pattern;

    EXPECT_EQ(Regex("CAT", RegexOptions::IgnoreCase).Replace("cat Cat", "dog"), "dog dog");
    EXPECT_EQ(Regex("a.b", RegexOptions::Singleline).Replace("a\nb", "x"), "x");
    // The \E in this text would end a plain \Q quotation early, so Escape has to handle it.
    EXPECT_EQ(Regex(Regex::Escape("a.b*(c)\\E$1")).Replace("a.b*(c)\\E$1 axb", "!"), "! axb");
    EXPECT_EQ(Regex(",\\s*").Split("a, b,c"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_THROW(Regex("(unclosed"), engine::ArgumentException);
    EXPECT_EQ(Regex::Cached("a+"), Regex::Cached("a+"));
    // Options count in the cache lookup as well as the pattern.
    EXPECT_NE(Regex::Cached("a+"), Regex::Cached("a+", RegexOptions::IgnoreCase));
    // Invalid UTF-8 in the subject does not fail the match.
    EXPECT_EQ(Regex("b").Replace("a\xFF" "b", "c"), "a\xFF" "c");
}

}  // namespace
