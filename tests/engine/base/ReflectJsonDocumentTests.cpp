// Document mode of the JSON binding: a member's exact key first, else the first key equal to its
// name ignoring ASCII case; plain mode takes exact keys only.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/base/Exceptions.h"
#include "engine/base/ReflectJson.h"

namespace {

struct Inner {
    int32_t count = 0;
};
ENGINE_REFLECT(Inner, ENGINE_FIELD(count))

struct Doc {
    std::string name;
    std::vector<Inner> items;
};
ENGINE_REFLECT(Doc, ENGINE_FIELD(name), ENGINE_FIELD(items))

TEST(ReflectJsonDocumentTest, KeysMatchExactlyElseIgnoringCase) {
    auto json = nlohmann::ordered_json::parse(R"({"NAME":"upper","name":"exact","Items":[{"COUNT":3}]})");
    Doc doc;
    engine::FromJsonDocument(json, doc);
    EXPECT_EQ(doc.name, "exact");  // the exact key wins over an earlier case variant
    ASSERT_EQ(doc.items.size(), 1u);
    EXPECT_EQ(doc.items[0].count, 3);

    Doc plain;
    engine::FromJson(json, plain);
    EXPECT_EQ(plain.name, "exact");
    EXPECT_TRUE(plain.items.empty());  // "Items" is not "items" in plain mode

    auto first = nlohmann::ordered_json::parse(R"({"NaMe":"a","NAME":"b"})");
    Doc d2;
    engine::FromJsonDocument(first, d2);
    EXPECT_EQ(d2.name, "a");
    EXPECT_THROW(engine::FromJsonDocument(nlohmann::ordered_json::parse(R"({"ITEMS":{}})"), d2),
                 engine::FormatException);
}

}  // namespace
