/*
 * Feeds the same texts to nlohmann's parser and to the engine's two readers and requires the same
 * outcome, so the library itself supplies the expected results. Texts that parse must give an
 * equal value in the same member order. Texts that fail must give the same message and id from the
 * throwing reader and a discarded value from TryParseOrderedJson.
 */
#include "engine/base/JsonParse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Json = nlohmann::ordered_json;

// What the library's own reader makes of each text, value for value and in member order.
TEST(JsonParse, ReadsWhatTheLibraryReads) {
    const char* const texts[] = {
        "{}",
        "[]",
        "null",
        "  true ",
        "\"a string longer than the short-string buffer\"",
        "-12",
        "18446744073709551615",
        "-9223372036854775808",
        "1.5e300",
        "0.1",
        R"({"b":1,"a":2,"c":{"z":[1,2,{"y":null}],"x":"\u00e9\ud83d\ude00"}})",
        R"([[],[[]],{},[{}],[1,"two",3.0,false]])",
        // A repeated key keeps its first place and takes the later value.
        R"({"k":1,"other":2,"k":{"deep":[3]},"last":4})",
        R"({"outer":{"k":1,"k":2},"list":[{"a":1,"a":[2]}]})",
        R"({"long key number one of many members":"long value number one of many members",
            "long key number two of many members":[10,20,30,40,50,60,70,80,90,100,110,120]})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const Json expected = Json::parse(text);
        const Json got = engine::ParseOrderedJson(text);
        EXPECT_EQ(got, expected);
        // Equality alone would pass an integer read in place of a float, because the library
        // treats 3 and 3.0 as equal; their dumps differ.
        EXPECT_EQ(got.dump(), expected.dump());
        EXPECT_EQ(engine::TryParseOrderedJson(text).dump(), expected.dump());
    }
}

TEST(JsonParse, TextThatIsNotJsonFailsAsTheLibraryFails) {
    const char* const texts[] = {"", "{", "[1,]", "{\"a\" 1}", "{\"a\":1} trailing", "nul", "\"open",
                                 "[1e999999]", "{\"a\":[1,2}", "// comment\n1"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::string expected;
        int expectedId = 0;
        try {
            const Json read = Json::parse(text);
            ADD_FAILURE() << "the library reads it: " << read.dump();
        } catch (const nlohmann::json::exception& e) {
            expected = e.what();
            expectedId = e.id;
        }
        try {
            const Json read = engine::ParseOrderedJson(text);
            ADD_FAILURE() << "read as JSON: " << read.dump();
        } catch (const nlohmann::json::parse_error& e) {
            EXPECT_EQ(e.what(), expected);
            EXPECT_EQ(e.id, expectedId);
        } catch (const nlohmann::json::exception& e) {
            EXPECT_EQ(e.what(), expected);
            EXPECT_EQ(e.id, expectedId);
            // The library numbers its parse errors from 101, so id / 100 is 1 for them. The text
            // [1e999999] is well formed but too large for a double and gives out_of_range 406,
            // where the division yields 4.
            EXPECT_NE(e.id / 100, 1) << "a parse error thrown as another type";
        }
        EXPECT_TRUE(engine::TryParseOrderedJson(text).is_discarded());
    }
}

}  // namespace
