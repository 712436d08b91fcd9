// The reward item's add-ons: the owned count against the need, coloured and kept up to date with
// the storages; the claimed colour.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Graphic.h"
#include "game/items/ItemIcons.h"
#include "game/items/BoxConfigs.h"
#include "game/items/ItemStorageAccess.h"
#include "game/items/ItemStorageSet.h"
#include "game/app/ConfigTables.h"
#include "game/app/GameData.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/kit/ui/RewardWidgets.h"
#include "model/Item.h"
#include "model/Resource.h"
#include "protocol/model/ItemKey.h"
#include "tests/game/BoxTable.h"

namespace {

// Builds the message used as reward, as need and as source of a storage key. Where just the key is
// wanted, the count passed does not matter.
public_::Item Reward(int32_t id, int32_t type, int64_t count) {
    public_::Item item;
    item.set_id(id);
    item.set_type(type);
    item.set_count(count);
    return item;
}

class RewardWidgetsTest : public ::testing::Test {
protected:
    // Game data, config tables and player storages are global. They are replaced here before each
    // test, so that counts and boxes set by another test do not show up in this one.
    void SetUp() override {
        GameData::Reset();
        ConfigTables::Reset();
        ConfigTables::Res = std::make_shared<::Core::Model::WorldV2::Resource::ResCfgBundle>();
        ItemStorageSet::Player().Base = std::make_shared<::Core::Model::Base::BaseData>();
        ItemStorageSet::Player().Lands.Clear();
        ItemIcons::SetSource({});  // the default icons by key and style
        // Built without a parent, so no other object takes the item along when it is destroyed;
        // TearDown has to do it.
        item = RewardDisplayItem::Build(nullptr);
    }
    void TearDown() override { engine::DestroyImmediate(item->GetGameObject()); }
    RewardDisplayItem* item = nullptr;
};

TEST_F(RewardWidgetsTest, OwnedAgainstNeededColouredAndShort) {
    auto* widget = item->GetGameObject()->AddComponent<OwnedCountCompareWidget>();
    // The three channels differ, so a swapped order would show in the text. 0.5 becomes 80 in hex,
    // which gives #00FF80.
    widget->sufficientColor = {0, 1, 0.5f, 1};
    const public_::Item coins = Reward(1, 1, 0);
    const int32_t key = protocol::ItemKeyOf(coins);
    struct Case {
        int64_t owned, needed;
        std::string text;
    } cases[] = {
        {9, 10, "<color=#FF0000>9</color>/10"},
        {10, 10, "<color=#00FF80>10</color>/10"},  // exactly enough
        {12345, 9999, "<color=#00FF80>12.3K</color>/9999"},
        {0, 10000, "<color=#FF0000>0</color>/10K"},
    };
    // The comparison uses the full numbers and the short form is for display: 12345 against 9999
    // is enough and reads 12.3K/9999. Counts below 10000 stay unshortened, so a need of 10000
    // reads 10K. Owning exactly the need counts as enough.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The storage is set before Apply, so the text has to be right from Apply's own reading of
        // the owned count.
        ItemStorageAccess::SetCount(key, c.owned);
        public_::Item need = coins;
        need.set_count(c.needed);
        widget->Apply(*item, need);
        EXPECT_EQ(item->countText->text, c.text);
    }
    ItemStorageAccess::SetCount(key, 3);  // a storage change refreshes at once
    // Apply is not called again. The widget keeps the need of the last case, 10000, and with 3
    // owned the colour also turns back to the short one.
    EXPECT_EQ(item->countText->text, "<color=#FF0000>3</color>/10K");
    engine::DestroyImmediate(widget);  // no longer listening
    // A marker text: a widget still listening would overwrite it with the new count of 20000 as
    // soon as the storage changes.
    item->countText->text = "kept";
    ItemStorageAccess::SetCount(key, 20000);
    EXPECT_EQ(item->countText->text, "kept");
}

// Until Apply has given the widget an item and a need it has nothing to compare, so neither an
// explicit Refresh nor a storage change may touch the text.
TEST_F(RewardWidgetsTest, NothingBeforeSetup) {
    auto* widget = item->GetGameObject()->AddComponent<OwnedCountCompareWidget>();
    item->countText->text = "x5";
    widget->Refresh();
    ItemStorageAccess::SetCount(protocol::ItemKeyOf(Reward(1, 1, 0)), 7);
    EXPECT_EQ(item->countText->text, "x5");
}

TEST_F(RewardWidgetsTest, BoxesShowTheirBoxModelAndCountsAboveOne) {
    const public_::Item box = Reward(31, RewardBoxWidget::kBoxType, 1);
    // The table knows two boxes: 31 with model 12 and 32 with model 0. Box 33 is left out on
    // purpose and falls back to the same icon as model 0.
    const ScopedBoxTable boxes({{protocol::ItemKeyOf(box), {}, 12}, {protocol::ItemKeyOf(Reward(32, 5, 1)), {}, 0}});
    auto* widget = item->GetGameObject()->AddComponent<RewardBoxWidget>();
    struct Case {
        public_::Item reward;
        std::string icon;
        bool countShown;
    } cases[] = {
        {box, "icon_12_0", false},
        {Reward(31, 5, 2), "icon_12_0", true},
        {Reward(32, 5, 3), "icon_0_0", true},  // a box without a model
        {Reward(33, 5, 1), "icon_0_0", false},  // no such box
        {Reward(34, 1, 1), "before", true},     // not a box: untouched
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reward.id());
        // Sprite and visibility are set anew for each case, so a result left by the previous one
        // cannot pass. They also show the untouched case: item 34 keeps "before" and its visible
        // count, though that count is 1.
        item->icon->sprite = std::make_shared<engine::ui::Sprite>();
        item->icon->sprite->name = "before";
        item->countText->GetGameObject()->SetActive(true);
        widget->Apply(*item, c.reward);
        EXPECT_EQ(item->icon->sprite->name, c.icon);
        EXPECT_EQ(item->countText->GetGameObject()->ActiveSelf(), c.countShown);
    }
}

TEST_F(RewardWidgetsTest, ClaimedColourAndMark) {
    auto* widget = item->GetGameObject()->AddComponent<RewardClaimWidget>();
    auto* mark = engine::GameObject::Create("Claimed", item->GetTransform());
    widget->claimedMark = engine::Ref<engine::GameObject>(mark);
    widget->claimedText = engine::Ref<engine::ui::Text>(item->countText);
    // Puts the widget into the claimed state first, so that the Apply below has something to undo.
    widget->SetClaimed(true);
    EXPECT_EQ(item->countText->color.r, widget->claimedColor.r);
    // Apply starts a new reward as unclaimed: the mark is hidden and the normal colour returns, so
    // a reused item does not inherit the state of its last reward.
    widget->Apply(*item, Reward(1, 1, 5));
    EXPECT_FALSE(mark->ActiveSelf());
    EXPECT_EQ(item->countText->color.r, widget->normalColor.r);
    widget->claimedText = engine::Ref<engine::ui::Text>();
    widget->SetClaimed(true);  // without a text nothing changes
}

}  // namespace
