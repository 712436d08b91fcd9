// The whole item view (icon by display mode, count by its mode, name) and its widgets: icon scale
// by item type, a prop's outline icon and effect time, and the suffixed icon variant.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/TimeKit.h"
#include "game/kit/ui/RewardDisplayWidgets.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {
namespace {

// Feeds items to one view and reads back its sprite, texts and transform. SetItem resolves the
// item's key in the static config tables, refreshes the view and lets the widgets on the same
// object adjust the result, so a test sets up tables and widgets first and binds afterwards. The
// same view is bound repeatedly, which makes leftovers of the previous item visible. The view
// reuses its sprite object as long as nobody else holds it, and the second test depends on exactly
// who owns a reference.
public_::Item Typed(int32_t id, int32_t type, int64_t count) {
    public_::Item item;
    item.set_id(id);
    item.set_type(type);
    item.set_count(count);
    return item;
}

class ItemViewTest : public ShopTest {
protected:
    // ShopTest::SetUp comes first because the record is written into ConfigTables::Res, which is
    // dereferenced here. The name takes two steps: the record gives the key name_torch, and the
    // localization table turns that into Torch.
    void SetUp() override {
        ShopTest::SetUp();
        auto asset = std::make_shared<Core::Model::WorldV2::Resource::AssetsModel>();
        asset->icon = "icon_torch";
        asset->nameKey = "name_torch";
        ConfigTables::Res->assetsModel.Set(ItemKeys::KeyOf(torch), asset);
        engine::Localization::SetText(engine::Localization::CurrentLanguage(), "name_torch", "Torch");
        view = RewardDisplayItem::Build(nullptr);
        view->nameText = engine::GameObject::Create("Name", view->GetTransform())->AddComponent<engine::ui::Text>();
    }
    // Type 6 matches the "6" entry of the scale configuration used below, and 1500 is the count
    // that most of the display modes are tried with.
    const public_::Item torch = Typed(12, 6, 1500);
    RewardDisplayItem* view = nullptr;
};

TEST_F(ItemViewTest, TheViewWritesItsIconCountAndNameByItsModes) {
    struct Case {
        CountTextMode mode;
        int64_t count;
        const char* text;
    };
    // Mul is the abbreviating mode: 12345 becomes x12.3K, with one decimal, while MulNoFormat and
    // None write 1500 in full. Hide leaves the text empty.
    for (const Case& c : {Case{CountTextMode::Plus, 1500, "+1500"}, Case{CountTextMode::MulNoFormat, 1500, "x1500"},
                          Case{CountTextMode::None, 1500, "1500"}, Case{CountTextMode::Hide, 1500, ""},
                          Case{CountTextMode::Mul, 12345, "x12.3K"}}) {
        view->countDisplayMode = c.mode;
        auto item = torch;
        item.set_count(c.count);
        view->SetItem(item);
        EXPECT_EQ(view->countText->text, c.text) << int(c.mode);
    }
    EXPECT_EQ(view->icon->sprite->name, "icon_torch");
    EXPECT_EQ(view->nameText->text, "Torch");
    view->iconDisplayMode = IconStyle::outline;
    view->SetItem(torch);
    EXPECT_EQ(view->icon->sprite->name, "icon_torch_outline");
    view->SetItem(Typed(99, 40, 1));  // no asset record
    EXPECT_EQ(view->icon->sprite->name, "icon_quest");
    EXPECT_EQ(view->nameText->text, "");
}

TEST_F(ItemViewTest, ARebindKeepsItsSpriteAndNeverRenamesOneHeldElsewhere) {
    view->SetItem(torch);
    // The raw pointer matters: copying the shared_ptr would add an owner, and the view would then
    // have to take a new sprite instead of renaming this one.
    engine::ui::Sprite* first = view->icon->sprite.get();  // held by the view alone
    // The size serves as a marker: 64 survives a rebind of the same key, and 0 after a new key
    // shows that the old look was cleared.
    first->size = {64, 64};
    auto item = torch;
    item.set_count(3);
    view->SetItem(item);  // same key: the same sprite, untouched, a new count
    EXPECT_EQ(view->icon->sprite.get(), first);
    EXPECT_EQ(first->size.x, 64);
    EXPECT_EQ(view->countText->text, "3");

    view->nameText->text = "stale";
    view->SetItem(Typed(99, 40, 1));  // a new key: renamed in place, its old look cleared
    EXPECT_EQ(view->icon->sprite.get(), first);
    EXPECT_EQ(first->name, "icon_quest");
    EXPECT_EQ(first->size.x, 0);
    EXPECT_EQ(view->nameText->text, "");

    struct Case {
        const char* what;
        bool replaceIcon;  // someone else put another sprite on the icon
    };
    for (const Case& c : {Case{"shared by the icon and another view", false}, Case{"only held elsewhere", true}}) {
        // This copy is the extra owner that forbids renaming. The first round goes from icon_quest
        // to the torch, the second from icon_torch to item 99, so each bind changes the key; the
        // held sprite must keep its name and the icon must get another one.
        const auto held = view->icon->sprite;
        if (c.replaceIcon) view->icon->sprite = std::make_shared<engine::ui::Sprite>();
        const std::string before = held->name;
        view->SetItem(before == "icon_torch" ? Typed(99, 40, 1) : torch);
        EXPECT_EQ(held->name, before) << c.what;
        EXPECT_NE(view->icon->sprite, held) << c.what;
    }
    // A changed icon is put back by a rebind of the same key.
    view->SetItem(torch);
    view->icon->sprite = std::make_shared<engine::ui::Sprite>();
    view->SetItem(torch);
    EXPECT_EQ(view->icon->sprite->name, "icon_torch");
}

TEST_F(ItemViewTest, TheIconScalesByTypeAndAPropShowsItsOutlineAndEffectTime) {
    auto* scale = view->GetGameObject()->AddComponent<ItemIconScaleWidget>();
    auto config = ItemIconScaleConfigData::Parse(R"({"mainTypeDataMap": {"6": {"scaleFactor": 0.8, "iconPosYDiff": 5}}})");
    ASSERT_NE(config, nullptr);
    scale->scaleConfig = config;
    view->GetGameObject()->AddComponent<PropIconChangeWidget>();
    auto* time = view->GetGameObject()->AddComponent<PropTimeDisplayWidget>();
    time->timeDisplay = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Time", view->GetTransform())->AddComponent<engine::ui::Text>());
    // The prop table is separate from the asset table but uses the same key, so the torch has both
    // an icon record and an effect time.
    ConfigTables::Props = std::make_shared<Core::Model::WorldV2::Resource::PropCfgBundle>();
    auto prop = std::make_shared<Core::Model::WorldV2::Resource::PropCfg>();
    prop->propsEffectTime = 3600;
    ConfigTables::Props->propsInfoMap.Set(ItemKeys::KeyOf(torch), prop);

    auto* rect = engine::ui::RectTransform::Of(view->icon->GetGameObject());
    view->SetItem(torch);
    EXPECT_FLOAT_EQ(rect->GetTransform()->LocalScale().x, 0.8f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 5.0f);
    EXPECT_EQ(view->icon->sprite->name, "icon_torch_outline_title");
    EXPECT_TRUE(time->timeDisplay->GetGameObject()->ActiveSelf());
    EXPECT_EQ(time->timeDisplay->text, TimeKit::TimeLeftFormat(3600));
    EXPECT_FALSE(view->countText->GetGameObject()->ActiveSelf());  // showCount off

    // The record in the table is this same shared object, so changing it is enough for the next
    // bind to see 0: the time disappears, and with showCount on the count takes its place.
    prop->propsEffectTime = 0;
    time->showCount = true;
    view->SetItem(torch);
    EXPECT_FALSE(time->timeDisplay->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(view->countText->GetGameObject()->ActiveSelf());

    // A reused view has to give up the torch's adjustments: the scale goes from 0.8 back to 1, the
    // offset from 5 to 0, and the count stays visible for an item without a prop record.
    view->SetItem(Typed(3, 40, 2));  // not a prop, not in the table
    EXPECT_FLOAT_EQ(rect->GetTransform()->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 0.0f);
    EXPECT_FALSE(time->timeDisplay->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(view->countText->GetGameObject()->ActiveSelf());
    // The table is static, so it is cleared here before it can reach a later test.
    ConfigTables::Props = nullptr;

    for (const char* bad : {"[1, 2]", "{", R"({"mainTypeDataMap": 3})"}) EXPECT_EQ(ItemIconScaleConfigData::Parse(bad), nullptr) << bad;
    // The key x is not a number and is skipped, which leaves one entry. Entry 7 names no
    // scaleFactor, so it keeps the default of 1 while its offset of -3 is read.
    auto partial = ItemIconScaleConfigData::Parse(R"({"mainTypeDataMap": {"x": {"scaleFactor": 2}, "7": {"iconPosYDiff": -3}}})");
    ASSERT_NE(partial, nullptr);
    ASSERT_EQ(partial->mainTypeDataMap.size(), 1u);
    EXPECT_FLOAT_EQ(partial->mainTypeDataMap.at(7).scaleFactor, 1.0f);
    EXPECT_FLOAT_EQ(partial->mainTypeDataMap.at(7).iconPosYDiff, -3.0f);
}

TEST_F(ItemViewTest, ASuffixWithoutItsSpriteLeavesTheIcon) {
    // The widget looks for a variant of the icon named with the suffix; when no such sprite is
    // found, the icon from the asset record has to stay.
    auto* pile = view->GetGameObject()->AddComponent<DynamicPileWidget>();
    for (const char* suffix : {"", "_pile_that_does_not_exist"}) {
        pile->suffix = suffix;
        view->SetItem(torch);
        EXPECT_EQ(view->icon->sprite->name, "icon_torch") << suffix;
    }
}

}  // namespace
}  // namespace shop_test
