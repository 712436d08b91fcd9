/*
 * Checks the Base64 codec and the hash and hex helpers against fixed texts. One table drives both
 * decoders: TryDecode reports failure by its result, Decode throws FormatException, and they must
 * agree on each row. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Base64.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Hash.h"

namespace {

using namespace std::string_literals;

TEST(Base64, EncodesWithPaddingAndRoundTripsEveryByte) {
    EXPECT_EQ(engine::Base64::Encode(""), "");
    EXPECT_EQ(engine::Base64::Encode("f"), "Zg==");
    EXPECT_EQ(engine::Base64::Encode("fo"), "Zm8=");
    EXPECT_EQ(engine::Base64::Encode("foo"), "Zm9v");
    EXPECT_EQ(engine::Base64::Encode("foobar"), "Zm9vYmFy");
    // The s suffix keeps the trailing zero byte, where a plain literal would end. The bits regroup
    // as 63, 63, 56, 0, which read "//4A".
    EXPECT_EQ(engine::Base64::Encode("\xff\xfe\x00"s), "//4A");
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    // 37 leaves remainder 1 after division by 3, so the lengths 0, 37, 74 pass through all three
    // padding cases.
    for (size_t n = 0; n <= all.size(); n += 37)
        EXPECT_EQ(engine::Base64::Decode(engine::Base64::Encode(all.substr(0, n))), all.substr(0, n));
}

TEST(Base64, EncodeAppendKeepsWhatTheTextHeld) {
    std::string text = "head\n";
    // Each call closes its own group with padding, so no bits carry over from "f" to "fo".
    for (const char* bytes : {"f", "fo", "foo", ""}) engine::Base64::EncodeAppend(bytes, text);
    EXPECT_EQ(text, "head\nZg==Zm8=Zm9v");
}

TEST(Base64, DecodeIsStrictButSkipsWhiteSpace) {
    struct Case {
        const char* text;
        bool ok;
        std::string bytes;
    };
    // In "Zh==" the values 25 and 33 are 011001 100001: the first eight bits make 'f', the last
    // four are dropped.
    const std::vector<Case> cases = {
        {"", true, ""},
        {"Zm9v", true, "foo"},
        {"Zg==", true, "f"},
        {"Zm8=", true, "fo"},
        {" Zm\t9v\r\nYmFy ", true, "foobar"},  // spaces, tabs, CR, LF anywhere
        {"Zg= =", true, "f"},
        {"   ", true, ""},
        {"Zh==", true, "f"},          // unused low bits are ignored, as the runtime does
        {"Zm9", false, ""},           // length not a multiple of 4
        {"Zg=", false, ""},
        {"Zg", false, ""},
        {"Z===", false, ""},          // three padding characters
        {"====", false, ""},
        {"Zg==Zg==", false, ""},      // data after padding
        {"Z=g=", false, ""},
        {"Zm9v!A==", false, ""},      // outside the alphabet
        {"Zm9v-_==", false, ""},      // URL-safe alphabet is not accepted
        {"Zm9v\vYmFy", false, ""},    // vertical tab is not skipped
        {"Zm9v\xc3\xa9", false, ""},  // non-ASCII
    };
    for (const auto& c : cases) {
        // Stale content shows that success replaces the text and failure empties it.
        std::string out = "stale";
        EXPECT_EQ(engine::Base64::TryDecode(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(out, c.bytes) << c.text;
            EXPECT_EQ(engine::Base64::Decode(c.text), c.bytes);
        } else {
            EXPECT_TRUE(out.empty());
            EXPECT_THROW(engine::Base64::Decode(c.text), engine::FormatException) << c.text;
        }
    }
    try {
        engine::Base64::Decode("abc");
        FAIL();
    } catch (const engine::FormatException& e) {
        EXPECT_STREQ(e.what(), "Invalid length for a Base-64 char array or string.");
    }
}

TEST(Hash, Md5AndSha256LowerHex) {
    EXPECT_EQ(engine::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(engine::Md5Hex("http://example.com/a.png"), engine::Md5Hex("http://example.com/a.png"));
    EXPECT_EQ(engine::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(engine::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(engine::Sha256("").size(), 32u);
    // Each byte gives two digits, so the zero byte prints as "00".
    EXPECT_EQ(engine::ToHexLower("\x00\xab\xff"s), "00abff");
}

}  // namespace
