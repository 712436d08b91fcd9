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
    EXPECT_EQ(bytes[0], 0x5b);
    EXPECT_EQ(bytes[4], 0xcb);
    EXPECT_EQ(bytes[8], 0xa1);
    EXPECT_EQ(Guid::FromByteArray(bytes), g);
}

TEST(Guid, NewGuidIsRandomVersion4) {
    engine::HashSet<Guid> seen;
    for (int i = 0; i < 200; ++i) {
        const Guid g = Guid::NewGuid();
        const std::string s = g.ToString();
        EXPECT_EQ(s[14], '4');
        EXPECT_TRUE(s[19] == '8' || s[19] == '9' || s[19] == 'a' || s[19] == 'b');
        EXPECT_EQ(Guid::Parse(s), g);
        EXPECT_TRUE(seen.Add(g));
    }
}

}  // namespace
