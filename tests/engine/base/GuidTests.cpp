/*
 * Checks the text forms, byte layout and random creation of Guid. Known texts are parsed and
 * compared with one reference value, then written back in the various forms. TryParse and Parse
 * run on the same malformed inputs, since the first must return false and leave an empty value
 * where the second throws. The last test creates values and looks at their version digits, their
 * round trip through text and their uniqueness in a HashSet.
 */
#include <gtest/gtest.h>

#include "engine/base/Exceptions.h"
#include "engine/base/Guid.h"
#include "engine/base/HashSet.h"

namespace {

using engine::Guid;

TEST(Guid, FormsAndParsing) {
    const Guid g = Guid::Parse("0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(g.ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(g.ToString("D"), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(g.ToString("N"), "0f8fad5bd9cb469fa16570867728950e");
    EXPECT_EQ(g.ToString("b"), "{0f8fad5b-d9cb-469f-a165-70867728950e}");
    EXPECT_EQ(g.ToString("P"), "(0f8fad5b-d9cb-469f-a165-70867728950e)");
    EXPECT_THROW(g.ToString("Q"), engine::FormatException);
    for (const char* text : {"0f8fad5bd9cb469fa16570867728950e", "  {0f8fad5b-d9cb-469f-a165-70867728950e}\n",
                             "(0F8FAD5B-D9CB-469F-A165-70867728950E)"})
        EXPECT_EQ(Guid::Parse(text), g) << text;
    // Starts as a real value, so the reset to Empty on the first failure is visible.
    Guid out = g;
    for (const char* bad : {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5b-d9cb-469f-a165-70867728950g",
                            "0f8fad5bd9cb-469f-a165-70867728950e1", "{0f8fad5b-d9cb-469f-a165-70867728950e)",
                            "0f8fad5b_d9cb_469f_a165_70867728950e"}) {
        EXPECT_FALSE(Guid::TryParse(bad, out)) << bad;
        EXPECT_EQ(out, Guid::Empty);
        EXPECT_THROW(Guid::Parse(bad), engine::FormatException) << bad;
    }
    EXPECT_EQ(Guid().ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(Guid::Empty.IsEmpty());
    // The runtime's byte layout has the first three groups little-endian.
    const auto bytes = g.ToByteArray();
    // The first group 0f8fad5b is stored from its last byte, 5b, and the second, d9cb, from cb;
    // from index 8 on the bytes keep their written order.
    EXPECT_EQ(bytes[0], 0x5b);
    EXPECT_EQ(bytes[4], 0xcb);
    EXPECT_EQ(bytes[8], 0xa1);
    EXPECT_EQ(Guid::FromByteArray(bytes), g);
}

TEST(Guid, CompatibilityFormsAndTheXForm) {
    const Guid g = Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
    const std::string x = "{0x0f8fad5b,0xd9cb,0x469f,{0xa1,0x65,0x70,0x86,0x77,0x28,0x95,0x0e}}";
    EXPECT_EQ(g.ToString("X"), x);
    EXPECT_EQ(g.ToString("x"), x);
    EXPECT_EQ(Guid().ToString("X"), "{0x00000000,0x0000,0x0000,{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00}}");
    const Guid small = Guid::Parse("00000012-0034-0056-0078-00000000009a");
    struct Case {
        const char* text;
        // Points at the local values above, which outlive the table.
        const Guid* expected;  // null: rejected
    };
    // In the hyphenated forms a sign or 0x uses up places of its group: "+f8fad5b" still has eight
    // characters, while "+00000012" has nine and is rejected. In the X form the length is free, so
    // 0xf8fad5b and 0x000009a are both accepted.
    const Case cases[] = {
        {"+f8fad5b-d9cb-469f-a165-70867728950e", &g},
        {"0x000012-+034-0x56-0x78-0x000000009a", &small},
        {"+0x00012-0X34-0056-+078-+0000000009a", &small},
        {"{+0x00012-0x34-0056-0078-00000000009a}", &small},
        {"(0x000012-0034-0056-0078-00000000009a)", &small},
        {"0f8fad5b-d9cb-469f-a165-70867728950e", &g},
        {"0x+00012-0034-0056-0078-00000000009a", nullptr},  // '+' only before "0x"
        {"00000012-0034-0056-0078-0000+000009a", nullptr},  // the last eight are plain hex
        {"+00000012-0034-0056-0078-00000000009a", nullptr},
        {"+f8fad5bd9cb469fa16570867728950e", nullptr},       // N has no compatibility forms
        {"0x0f8fad5bd9cb469fa16570867728950e", nullptr},
        {"{0x0f8fad5b,0xd9cb,0x469f,{0xa1,0x65,0x70,0x86,0x77,0x28,0x95,0x0e}}", &g},
        {" { 0xf8fad5b , 0XD9CB,0x469f ,{0xa1,0x65,0x70,0x86,0x77,0x28,0x95,0xe}}\n", &g},
        {"{0x12,0x34,0x56,{0x0,0x78,0x0,0x0,0x0,0x0,0x0,0x000009a}}", &small},
        {"{0x+12,0x34,0x56,{0x0,0x78,0x0,0x0,0x0,0x0,0x0,0x+0x9a}}", &small},
        {"{0x12,0x34,0x56,{0x0,0x78,0x0,0x0,0x0,0x0,0x0,0x9a}}}", nullptr},
        {"{0x12,0x34,0x56,{0x0,0x78,0x0,0x0,0x0,0x0,0x9a}}", nullptr},
        {"{0x12,34,0x56,{0x0,0x78,0x0,0x0,0x0,0x0,0x0,0x9a}}", nullptr},
        {"{0x12,0x,0x56,{0x0,0x78,0x0,0x0,0x0,0x0,0x0,0x9a}}", nullptr},
        {"{0x12,0x34,0x56,0x0,0x78,0x0,0x0,0x0,0x0,0x0,0x9a}}", nullptr},
    };
    for (const Case& c : cases) {
        // Begins as g so that a rejected text has to overwrite it with Empty.
        Guid out = g;
        EXPECT_EQ(Guid::TryParse(c.text, out), c.expected != nullptr) << c.text;
        EXPECT_EQ(out, c.expected ? *c.expected : Guid::Empty) << c.text;
        if (!c.expected) {
            EXPECT_THROW(Guid::Parse(c.text), engine::FormatException) << c.text;
        }
    }
    // A component too large for its field overflows; the short groups wrap within 32 bits.
    EXPECT_THROW(Guid::Parse("{0x123456789,0x34,0x56,{0x0,0x78,0x0,0x0,0x0,0x0,0x0,0x9a}}"), engine::OverflowException);
    // The last eight components are single bytes, so 0x178 overflows instead of wrapping.
    EXPECT_THROW(Guid::Parse("{0x12,0x34,0x56,{0x0,0x178,0x0,0x0,0x0,0x0,0x0,0x9a}}"), engine::OverflowException);
    // 0x10034 keeps only its low 16 bits, 0x0034, and leading zeros do not count as overflow.
    EXPECT_EQ(Guid::Parse("{0x0000000012,0x10034,0x56,{0x0,0x78,0x0,0x0,0x0,0x0,0x0,0x9a}}"), small);
}

TEST(Guid, NewGuidIsRandomVersion4) {
    engine::HashSet<Guid> seen;
    for (int i = 0; i < 200; ++i) {
        const Guid g = Guid::NewGuid();
        const std::string s = g.ToString();
        // Index 14 is the first digit of the third group, after 8 + 1 + 4 + 1 characters, and
        // holds the version. Index 19 starts the fourth group, whose top two bits are 10, which
        // leaves 8, 9, a or b.
        EXPECT_EQ(s[14], '4');
        EXPECT_TRUE(s[19] == '8' || s[19] == '9' || s[19] == 'a' || s[19] == 'b');
        EXPECT_EQ(Guid::Parse(s), g);
        // Add returns false for a value already present, so a repeat among the 200 fails here.
        EXPECT_TRUE(seen.Add(g));
    }
}

}  // namespace
