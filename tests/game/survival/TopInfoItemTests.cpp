// An item icon with its count in short numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/survival/ui/TopInfoItem.h"

namespace {

// Passes several counts through one item in turn and compares its label after each, so every case
// also overwrites the text left by the one before.
TEST(TopInfoItemTest, CountsShowInShortNumbers) {
    auto* go = engine::GameObject::Create("Item");
    auto* item = go->AddComponent<TopInfoItem>();
    item->resCntText = go->AddComponent<engine::ui::Text>();
    const struct {
        int64_t count;
        // 9999 still prints in full; 12345 is cut to one decimal, 12.3K.
        const char* text;
    } cases[] = {{0, "0"}, {9999, "9999"}, {12345, "12.3K"}, {2500000, "2.5M"}, {-5, "-5"}};
    for (const auto& c : cases) {
        item->SetCount(c.count);
        EXPECT_EQ(item->resCntText->text, c.text) << c.count;
    }
    engine::DestroyImmediate(go);
}

}  // namespace
