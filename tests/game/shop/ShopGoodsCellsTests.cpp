// The shop's special goods cells: bundle rewards and discount badge or label, colours by gift type,
// countdowns to the window's end keyed per goods, gift-pack sub items, the new-animal pack's
// style, animal and extra cells, and its purchase through the shop's checks.
#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/items/ui/ResStars.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/shop/ui/ShopGoodsCells.h"
#include "model/Shop.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {
namespace {

using Core::Model::ShopGoods::GoodsViewModel;

// Tests compare sprites by name, so a sprite needs nothing else.
std::shared_ptr<engine::ui::Sprite> Sprite(const std::string& name) {
    auto s = std::make_shared<engine::ui::Sprite>();
    s->name = name;
    return s;
}

// Builds goods cells directly, without a dialog, and wires only the fields a test reads. Cells are
// filled through Init and often filled again, which also checks that nothing of the previous goods
// remains.
class GoodsCellsTest : public ShopTest {
protected:
    void SetUp() override {
        // Has to run first: it clears the localization and replaces the config tables that the
        // lines below fill.
        ShopTest::SetUp();
        // Cells register their countdowns here under a text key, and tests ask it whether a key is
        // still running.
        center = engine::GameObject::Create("CountDownCenter")->AddComponent<CountDownCenter>();
        // "ended" and "over" are the finish texts of two different cells, so a test can tell which
        // key was used. "{0} pack" and "Fox" combine into the new-animal title.
        for (auto [key, text] : {std::pair{"label_league_finished", "ended"}, std::pair{"ui_activity_common_function_time_finish", "over"},
                                 std::pair{"label_ui_animal_pack", "{0} pack"}, std::pair{"name_fox", "Fox"},
                                 std::pair{"rarity_epic", "Epic"}})
            engine::Localization::SetText(engine::Localization::CurrentLanguage(), key, text);
        auto asset = std::make_shared<Core::Model::WorldV2::Resource::AssetsModel>();
        asset->nameKey = "name_fox";
        ConfigTables::Res->assetsModel.Set(kFox, asset);
    }
    // Goods with one purchase left of one and a price of 100 kCoin. The discount is in hundredths
    // of a percent: 2500 is 25%.
    static std::shared_ptr<GoodsViewModel> Model(int32_t id, int32_t discount, std::vector<public_::Item> display,
                                                 const std::string& style = "bundle") {
        auto g = std::make_shared<GoodsViewModel>();
        g->GoodsId = id;
        g->StyleId = style;
        g->Discount = discount;
        g->DisplayItems = std::move(display);
        g->Price = Item(kCoin, 100);
        g->BuyLeft = g->MaxCnt = 1;
        return g;
    }
    // T must have discountText and label; both are wired because the cells choose between them.
    template <class T>
    T* Cell() {
        auto* go = engine::GameObject::Create("Cell");
        auto* cell = go->AddComponent<T>();
        cell->discountText = engine::Ref<engine::ui::Text>(Child<engine::ui::Text>(go, "Discount"));
        cell->label = engine::Ref<engine::GameObject>(engine::GameObject::Create("Label", go->GetTransform()));
        return cell;
    }
    template <class C>
    static C* Child(engine::GameObject* parent, const char* name) {
        return engine::GameObject::Create(name, parent->GetTransform())->AddComponent<C>();
    }
    // Keeps the cells' order, so comparing with a list checks order as well as content.
    static std::vector<int32_t> Keys(const std::vector<RewardDisplayItem*>& cells) {
        std::vector<int32_t> keys;
        for (auto* c : cells) keys.push_back(c->Key());
        return keys;
    }
    static constexpr int32_t kFox = 20102;
    CountDownCenter* center = nullptr;
};

TEST_F(GoodsCellsTest, ABundleShowsItsRewardsAndEitherTheDiscountOrTheLabel) {
    // One cell serves all cases: going from three rewards to one and then four shows that each
    // Init replaces the earlier reward cells.
    auto* cell = Cell<ShopGoodsBundleGift>();
    struct Case {
        int32_t discount;
        size_t items;
        bool badge, label;
        const char* number;
    };
    // The badge prints whole percents, so 2500 gives "25" and 99 gives "0". At 99 the badge still
    // shows, since the choice depends on the discount being non-zero and not on the printed
    // number.
    for (const Case& c : {Case{2500, 3, true, false, "25"}, Case{0, 1, false, true, "0"}, Case{99, 4, true, false, "0"}}) {
        std::vector<public_::Item> display;
        // Keys 101, 201, 301 and 401 differ, so a swapped or repeated cell would be noticed.
        for (size_t i = 0; i < c.items; ++i) display.push_back(Item(kCoin + int32_t(i) * 100, 10));
        cell->Init(Model(1, c.discount, display), nullptr);
        EXPECT_EQ(cell->discountText->GetGameObject()->ActiveSelf(), c.badge) << c.discount;
        if (c.badge) { EXPECT_EQ(cell->discountText->text, c.number); }
        EXPECT_EQ(cell->label->ActiveSelf(), c.label) << c.discount;
        std::vector<int32_t> expected;
        for (const auto& item : display) expected.push_back(ItemKeys::KeyOf(item));
        EXPECT_EQ(Keys(cell->RewardCells()), expected) << c.items;
    }
}

TEST_F(GoodsCellsTest, ADiscountGiftTakesItsColourAndCountsDownToTheWindowsEnd) {
    auto* cell = Cell<ShopGoodsBundleDiscountGift>();
    auto* go = cell->GetGameObject();
    cell->refreshTime = engine::Ref<engine::ui::Text>(Child<engine::ui::Text>(go, "Time"));
    cell->bg = engine::Ref<engine::ui::Image>(Child<engine::ui::Image>(go, "Bg"));
    cell->gem = engine::Ref<engine::ui::Image>(Child<engine::ui::Image>(go, "Gem"));
    // Several reward backgrounds share one colour, and each has to be repainted.
    for (int i = 0; i < 2; ++i) cell->rewardBg.emplace_back(Child<engine::ui::Image>(go, "RewardBg"));
    // The lists are indexed by gift type, so their order matters: blue, orange, red.
    for (const char* colour : {"blue", "orange", "red"}) {
        cell->bgs.push_back(Sprite(std::string("bg_") + colour));
        cell->rewardBgs.push_back(Sprite(std::string("reward_") + colour));
    }
    cell->gems = {Sprite("gem_blue"), Sprite("gem_orange")};  // none for red
    // The prefix and the goods id form the countdown's key: "gift" and 42 give "gift_42". It is
    // set before Init, which starts the countdown.
    cell->SetCountDownPrefix("gift");

    // Init reads the gift type and the end time, so both are set before it.
    cell->giftType = GiftColour::Orange;
    // The window closes in 2 s. After one 0.1 s tick it is still open, and 40 more bring the total
    // to 4.1 s, well past the end.
    cell->RefreshTs = TimeKit::GetServerTime() + 2;
    cell->Init(Model(42, 2500, {Item(kCoin, 5)}), nullptr);
    EXPECT_EQ(cell->bg->sprite->name, "bg_orange");
    for (const auto& image : cell->rewardBg) EXPECT_EQ(image->sprite->name, "reward_orange");
    EXPECT_EQ(cell->gem->sprite->name, "gem_orange");
    EXPECT_EQ(cell->CountDownKey(), "gift_42");
    EXPECT_TRUE(center->HasCountDown("gift_42"));
    player_->Tick(0.1f);
    EXPECT_NE(cell->refreshTime->text, "ended");
    for (int i = 0; i < 40; ++i) player_->Tick(0.1f);
    EXPECT_EQ(cell->refreshTime->text, "ended");

    cell->giftType = GiftColour::Red;  // past the gem list: no gem sprite
    // Half the maximum is still far beyond 32 bits. The remaining time is held at 2147483647 s,
    // and divided by 86400 that is 24855 whole days.
    cell->RefreshTs = std::numeric_limits<int64_t>::max() / 2;  // beyond 32 bits: clamped, still running
    cell->Init(Model(43, 2500, {Item(kCoin, 5)}), nullptr);
    EXPECT_FALSE(center->HasCountDown("gift_42"));  // the goods' earlier countdown stops
    EXPECT_EQ(cell->bg->sprite->name, "bg_red");
    EXPECT_EQ(cell->gem->sprite, nullptr);
    // 1.2 s pass, enough for the text to refresh but too little to change the day count.
    for (int i = 0; i < 12; ++i) player_->Tick(0.1f);
    EXPECT_EQ(cell->refreshTime->text.substr(0, 6), "24855d");  // 2^31 - 1 s, not ended
    // Destroying the cell must also remove its countdown, or the center would keep one for a cell
    // that is gone.
    engine::DestroyImmediate(go);
    EXPECT_FALSE(center->HasCountDown("gift_43"));
}

TEST_F(GoodsCellsTest, AGiftPackShowsItsFurtherItemsInItsSubCells) {
    auto* cell = Cell<ShopGoodsBundleGiftPack>();
    auto* go = cell->GetGameObject();
    cell->countText = engine::Ref<engine::ui::Text>(Child<engine::ui::Text>(go, "Count"));
    cell->refreshTime = engine::Ref<engine::ui::Text>(Child<engine::ui::Text>(go, "Time"));
    cell->mainIcon = engine::Ref<engine::ui::Image>(Child<engine::ui::Image>(go, "Icon"));
    cell->mainIconPath = "pack_icon";
    // The pack has a fixed four sub cells, which Init shows or hides instead of creating them.
    for (int i = 0; i < 4; ++i) cell->subItems.emplace_back(RewardDisplayItem::Build(go->GetTransform()));
    // The first item is the main one, so sub cell i shows item i + 1. One item shows no sub cells,
    // four show three, and six fill all four and leave the last item without a cell.
    for (size_t items : {size_t(1), size_t(4), size_t(6)}) {
        std::vector<public_::Item> display;
        // Counts differ by item, so "12345" can only be the first item's, printed in full.
        for (size_t i = 0; i < items; ++i) display.push_back(Item(kCoin + int32_t(i) * 100, 12345 + int64_t(i)));
        // The window ends now, so the countdown is already over at the next tick.
        cell->RefreshTs = TimeKit::GetServerTime();
        cell->Init(Model(7, 0, display, "pack"), nullptr);
        EXPECT_EQ(cell->countText->text, "12345");
        EXPECT_EQ(cell->mainIcon->sprite->name, "pack_icon");
        EXPECT_TRUE(cell->label->ActiveSelf());
        for (size_t i = 0; i < 4; ++i) {
            const bool shown = i + 1 < items;
            EXPECT_EQ(cell->subItems[i]->GetGameObject()->ActiveSelf(), shown) << items << " " << i;
            if (shown) { EXPECT_EQ(cell->subItems[i]->Key(), ItemKeys::KeyOf(display[i + 1])); }
        }
    }
    // No prefix was set for this cell, yet its key still has one before the goods id.
    EXPECT_EQ(cell->CountDownKey(), "pack_7");
    player_->Tick(0.1f);
    EXPECT_EQ(cell->refreshTime->text, "over");
}

TEST_F(GoodsCellsTest, ANewAnimalPackShowsItsAnimalWithOrWithoutAStyle) {
    auto* cell = Cell<ShopGoodsNewBeatAnimal>();
    auto* go = cell->GetGameObject();
    cell->mainReward = engine::Ref<engine::ui::Image>(Child<engine::ui::Image>(go, "Main"));
    cell->bigBg = engine::Ref<engine::ui::Image>(Child<engine::ui::Image>(go, "BigBg"));
    cell->maskBg = engine::Ref<engine::ui::Image>(Child<engine::ui::Image>(go, "Mask"));
    cell->animalCareerBg = engine::Ref<engine::ui::Image>(Child<engine::ui::Image>(go, "Career"));
    cell->animalCareerBgs = {Sprite("career_0"), Sprite("career_1")};
    // Stands for the look the cell already has, which an unknown style must leave alone.
    cell->bigBg->sprite = Sprite("editor_bg");
    auto* rarityGo = engine::GameObject::Create("Rarity", go->GetTransform());
    auto* rarity = rarityGo->AddComponent<GiftRarityView>();
    rarity->stars = engine::Ref<ResStars>(Child<ResStars>(rarityGo, "Stars"));
    rarity->bg = engine::Ref<engine::ui::Image>(Child<engine::ui::Image>(rarityGo, "Bg"));
    // The lists of the rarity view are parallel: style index 1 picks rarity_bg_1 and the
    // "rarity_epic" key, which reads "Epic".
    rarity->bgs = {Sprite("rarity_bg_0"), Sprite("rarity_bg_1")};
    rarity->descTexts = {"", ""};
    rarity->rarityTextKeys = {"", "rarity_epic"};
    cell->giftRarityView = engine::Ref<GiftRarityView>(rarity);
    auto fox = Item(kFox, 1);
    fox.set_lv(3);

    // No style for the goods: the editor look stays, the animal shows.
    cell->Init(Model(9, 0, {fox, Item(kCoin, 50), Item(kGem, 5)}, "unstyled"), nullptr);
    EXPECT_EQ(cell->bigBg->sprite->name, "editor_bg");
    EXPECT_EQ(cell->TitleText(), nullptr);
    // The animal's picture is named after its item key, here icon_animal_half_20102.
    EXPECT_EQ(cell->mainReward->sprite->name, "icon_animal_half_" + std::to_string(kFox));
    EXPECT_EQ(rarity->stars->ShownCount(), 3);
    // The animal is the main reward, so it is left out of the extra cells; the other items follow
    // in order.
    EXPECT_EQ(Keys(cell->RewardCells()), (std::vector<int32_t>{kCoin, kGem}));

    AnimalStyle style;
    style.bigBg = Sprite("epic_bg");
    style.maskBgColor = {0.2f, 0.3f, 0.4f, 1};
    style.rarityStyleIndex = 1;
    // Matched against the goods' style id, so the entry has to be there before Init runs with
    // "epic".
    cell->animalStyleDict["epic"] = style;
    cell->Init(Model(9, 0, {fox}, "epic"), nullptr);
    EXPECT_EQ(cell->bigBg->sprite->name, "epic_bg");
    EXPECT_FLOAT_EQ(cell->maskBg->color.b, 0.4f);
    ASSERT_NE(cell->TitleText(), nullptr);
    // The name comes from the asset's name key: "Fox" put into "{0} pack".
    EXPECT_EQ(cell->TitleText()->text, "Fox pack");
    EXPECT_EQ(rarity->bg->sprite->name, "rarity_bg_1");
    ASSERT_NE(rarity->RarityText(), nullptr);
    EXPECT_EQ(rarity->RarityText()->text, "Epic");
    EXPECT_TRUE(cell->RewardCells().empty());  // one display item: the earlier cells are gone
    // Both lists have two entries, so index 5 is out of range; the earlier background and text
    // must be cleared and not kept.
    rarity->SetRarityStyle(5);                  // past the list: no background, no text
    EXPECT_EQ(rarity->bg->sprite, nullptr);
    EXPECT_EQ(rarity->RarityText(), nullptr);
}

// With a sku the cell goes to payment, but only while purchases are left.
TEST_F(GoodsCellsTest, ANewAnimalPackPaysOnlyThroughTheShopsChecks) {
    auto* cell = Cell<ShopGoodsNewBeatAnimal>();
    struct Case {
        int32_t buyLeft;
        const char* sku;
        bool payment;
    };
    for (const Case& c : {Case{0, "pack_sku", false}, Case{1, "pack_sku", true}}) {
        auto goods = Model(11, 0, {Item(kFox, 1)}, "pack");
        // The builder gives one purchase, so 0 here makes the goods sold out: 0 left of 1.
        goods->BuyLeft = c.buyLeft;
        goods->Sku = c.sku;
        cell->Init(goods, nullptr);
        // Made anew for each case and after Init, so it holds only what this click logs.
        engine::LogCapture log;
        cell->OnButtonClick();
        EXPECT_EQ(log.Contains("[Payment]"), c.payment) << c.buyLeft;
        // The queue is not emptied between cases, so the second check covers both clicks.
        EXPECT_TRUE(Requests().empty()) << "never bought with shop.buy.goods";
    }
}

}  // namespace
}  // namespace shop_test
