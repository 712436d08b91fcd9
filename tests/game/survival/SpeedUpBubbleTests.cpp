// A bubble that shows one price through its cost item.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/survival/ui/SpeedUpBubble.h"
#include "game/survival/ui/TopInfoItem.h"

namespace {

// The cost item is parented under the bubble's object, the one root that TearDown destroys.
class SpeedUpBubbleTest : public ::testing::Test {
protected:
    void SetUp() override {
        go = engine::GameObject::Create("SpeedUp");
        bubble = go->AddComponent<SpeedUpBubble>();
        auto* itemGo = engine::GameObject::Create("Cost");
        itemGo->GetTransform()->SetParent(go->GetTransform());
        item = itemGo->AddComponent<TopInfoItem>();
        item->resIcon = itemGo->AddComponent<engine::ui::Image>();
        item->resCntText = itemGo->AddComponent<engine::ui::Text>();
        bubble->costInfoItem = item;
    }
    void TearDown() override { engine::DestroyImmediate(go); }

    engine::GameObject* go = nullptr;
    SpeedUpBubble* bubble = nullptr;
    TopInfoItem* item = nullptr;
};

// The expected sprite name joins the key and the style, with 0 for normal and 1 for large. Counts
// are shortened to one decimal at most: 12345 gives 12.3K, and 3000000000, too big for 32 bits,
// gives 3B.
TEST_F(SpeedUpBubbleTest, ShowsThePriceItemAndItsShortCount) {
    const struct {
        int32_t key;
        IconStyle style;
        int64_t count;
        const char* sprite;
        const char* text;
    } cases[] = {
        {101, IconStyle::normal, 50, "icon_101_0", "50"},
        {401, IconStyle::large, 12345, "icon_401_1", "12.3K"},
        {7, IconStyle::normal, 3000000000LL, "icon_7_0", "3B"},
    };
    for (const auto& c : cases) {
        // The style has to be set before SetCost, since the sprite shown by that call carries it.
        item->resIconMode = c.style;
        bubble->SetCost(c.key, c.count);
        // Stops the test here on a missing sprite, because the next line dereferences it.
        ASSERT_NE(item->resIcon->sprite, nullptr) << c.key;
        EXPECT_EQ(item->resIcon->sprite->name, c.sprite);
        EXPECT_EQ(item->resCntText->text, c.text) << c.count;
    }
}

// The item itself still exists, so its icon and text can be checked to be just as they were
// created.
TEST_F(SpeedUpBubbleTest, WithoutACostItemNothingIsShown) {
    bubble->costInfoItem = nullptr;
    bubble->SetCost(101, 50);
    EXPECT_EQ(item->resIcon->sprite, nullptr);
    EXPECT_EQ(item->resCntText->text, "");
}

}  // namespace
