// The purchase dialogs drawn from their contexts: the confirmation's style, reward rows, rarity
// block, price and marks; the fill-up's lacking items and costs; the quick purchase offers as
// goods items in cells.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/shop/ui/QuickPurchase.h"
#include "game/shop/ShopGoodsSync.h"
#include "game/items/ui/ResStars.h"
#include "game/items/ui/PurchaseCostViews.h"
#include "game/shop/ui/ShopPanel.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/shop/ui/ShopGoodsCells.h"
#include "game/shop/ui/ShopWidgets.h"
#include "model/Resource.h"
#include "model/Shop.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {
namespace {

using Core::Model::ShopGoods::GoodsPrice;
using Core::Model::ShopGoods::GoodsViewModel;

// The type 2 here is what the confirmation loop tests for when it expects a row to hide its count.
constexpr int32_t kFox = 20102;  // an animal item key (type 2)
constexpr int32_t kWood = 401;

std::shared_ptr<engine::ui::Sprite> Sprite(const std::string& name) {
    auto s = std::make_shared<engine::ui::Sprite>();
    s->name = name;
    return s;
}

// Creates a named object under parent and returns the component added to it, so a template can
// fill a dialog's Ref field in one expression.
template <class T>
T* Child(engine::GameObject* parent, const char* name) {
    return engine::GameObject::Create(name, parent->GetTransform())->AddComponent<T>();
}

// The base fixture registers bare dialogs under the same four names. This one registers them again
// with their fields wired, because the tests read sprites, texts and rows through those fields.
// Each test then fills a context, shows the dialog through DialogUtil and compares what was drawn
// with the context.
class DialogViewsTest : public ShopTest {
protected:
    void SetUp() override {
        // Must come first: the base makes the fresh ConfigTables::Res that the fox is written into
        // below and registers the bare templates. Run last, it would drop the fox and put the bare
        // dialogs back.
        ShopTest::SetUp();
        engine::Template::Register("Dialog/ShopConfirmDialog", [](engine::GameObject& r) {
            auto* d = r.AddComponent<ShopConfirmDialog>();
            d->rewardContent = engine::Ref<engine::Transform>(engine::GameObject::Create("Rewards", r.GetTransform())->GetTransform());
            d->resourceCostTips = engine::Ref<ResourceCostTips>(Child<ResourceCostTips>(&r, "Cost"));
            // The sku text hangs under the dialog's root beside the cost object, so its own active
            // flag can be checked apart from the cost rows.
            d->resourceCostTips->skuPriceText = engine::Ref<engine::ui::Text>(Child<engine::ui::Text>(&r, "Sku"));
            d->moreText = engine::Ref<engine::GameObject>(engine::GameObject::Create("More", r.GetTransform()));
            d->recommend = engine::Ref<engine::GameObject>(engine::GameObject::Create("Recommend", r.GetTransform()));
            d->panelImg = engine::Ref<engine::ui::Image>(Child<engine::ui::Image>(&r, "Panel"));
            d->closeImg = engine::Ref<engine::ui::Image>(Child<engine::ui::Image>(&r, "Close"));
            // Sprite names carry the style, so an expectation can name the style that was picked:
            // "gold" gives bg_gold, while "silver" is in neither entry and is expected to fall
            // back to bg_normal.
            for (const char* style : {"normal", "gold"})
                d->styles.push_back({style, Sprite(std::string("bg_") + style), Sprite(std::string("close_") + style), {}});
            auto* rarity = Child<GiftRarityView>(&r, "Rarity");
            rarity->bg = engine::Ref<engine::ui::Image>(rarity->GetGameObject()->AddComponent<engine::ui::Image>());
            // Names count from 1 and the list from 0, so rarity_bg_4 sits at index 3. That is the
            // entry a rarity of 4 has to reach.
            for (int i = 1; i <= 4; ++i) rarity->bgs.push_back(Sprite("rarity_bg_" + std::to_string(i)));
            rarity->stars = engine::Ref<ResStars>(Child<ResStars>(rarity->GetGameObject(), "Stars"));
            d->rarityView = engine::Ref<GiftRarityView>(rarity);
        });
        engine::Template::Register("Dialog/QuickFillUpDialog", [](engine::GameObject& r) {
            auto* d = r.AddComponent<QuickFillUpDialog>();
            d->lackItemContent = engine::Ref<engine::Transform>(engine::GameObject::Create("Lack", r.GetTransform())->GetTransform());
            d->costItem = engine::Ref<ResourceCostTips>(Child<ResourceCostTips>(&r, "Cost"));
        });
        engine::Template::Register("Dialog/QuickPurCollectionDialog", [](engine::GameObject& r) {
            auto* d = r.AddComponent<QuickPurCollectionDialog>();
            d->titleText = engine::Ref<engine::ui::Text>(Child<engine::ui::Text>(&r, "Title"));
            d->subTitleText = engine::Ref<engine::ui::Text>(Child<engine::ui::Text>(&r, "SubTitle"));
            d->itemRoot = engine::Ref<engine::Transform>(engine::GameObject::Create("Items", r.GetTransform())->GetTransform());
        });
        engine::Template::Register("Dialog/QuickPurSingleDialog", [](engine::GameObject& r) {
            auto* d = r.AddComponent<QuickPurSingleDialog>();
            d->rewardIcon = engine::Ref<engine::ui::Image>(Child<engine::ui::Image>(&r, "Icon"));
            d->itemRoot = engine::Ref<engine::Transform>(engine::GameObject::Create("Item", r.GetTransform())->GetTransform());
        });
        // The style id ends the template's name, and "normal" is the one style registered here. An
        // offer styled "missing" therefore finds no template.
        engine::Template::Register("ShopGoods/GoodsItem_normal", [](engine::GameObject& r) {
            auto* item = r.AddComponent<ShopGoodsItemBase>();
            item->rewardImage = engine::Ref<engine::ui::Image>(Child<engine::ui::Image>(&r, "Reward"));
            // Scale 2 and position 5 are deliberately off: the collection test expects 1 and 0,
            // which holds only if placing the item in its cell resets its transform.
            r.GetTransform()->SetLocalScale({2, 2, 2});
            r.GetTransform()->SetLocalPosition({5, 5, 0});
        });
        auto fox = std::make_shared<Core::Model::WorldV2::Resource::AssetsModel>();
        // The rarity comes from this config entry and not from the item, whose own level drives
        // the stars.
        fox->rarity = 4;
        ConfigTables::Res->assetsModel.Set(kFox, fox);
    }
    // Builds an offer with one purchase left and a single display item. The style decides whether
    // a goods item can be made for it, and the id is what the click tests record.
    static std::shared_ptr<GoodsViewModel> Offer(int32_t id, const std::string& style, int32_t rewardKey) {
        auto g = std::make_shared<GoodsViewModel>();
        g->GoodsId = id;
        g->StyleId = style;
        g->BuyLeft = 1;
        g->Price = Item(kCoin, 100);
        g->DisplayItems = {Item(rewardKey, 10)};
        return g;
    }
    // An unset Ref counts as not shown, so the check never dereferences null.
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->ActiveSelf(); }
};

TEST_F(DialogViewsTest, TheConfirmationDrawsItsStyleRewardsRarityPriceAndMarks) {
    auto animal = Item(kFox, 1);
    // Set before the case table copies the item. The animal case expects three stars from it.
    animal.set_lv(3);
    struct Case {
        const char* what;
        std::string style;
        std::vector<public_::Item> items;
        std::string icon;
        // With a sku the dialog shows the sku text and no cost rows; without one it shows the
        // price as a single row.
        std::optional<std::string> sku;
        bool more, recommend;
        // expected
        const char* bg;
        // Its length is also the expected number of rows. An icon given in the context replaces
        // the item's own, as in the animal case: icon_given.
        std::vector<std::string> rowIcons;
        bool rarityShown;
        size_t costRows;
    } cases[] = {
        {"plain goods", "gold", {Item(501, 5), Item(kCoin, 7)}, "", std::nullopt, false, false, "bg_gold", {"icon_quest", "icon_quest"}, false, 1},
        {"an animal first, unknown style", "silver", {animal}, "icon_given", std::nullopt, true, true, "bg_normal", {"icon_given"}, true, 1},
        {"a money goods", "normal", {Item(501, 1)}, "", std::string("gems_10"), false, false, "bg_normal", {"icon_quest"}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto context = std::make_shared<ShopConfirmContext>();
        context->StyleId = c.style;
        context->DisplayItems = c.items;
        context->RewardIconAsset = c.icon;
        // Every case gets the same price of 100 kCoin, so the money goods' zero cost rows come
        // from the sku and not from a missing price.
        auto price = std::make_shared<GoodsPrice>();
        price->Price = Item(kCoin, 100);
        price->Sku = c.sku;
        context->Price = price;
        // Only the presence of the handler matters here: the "more" mark shows when one is set,
        // and the handler is not called.
        if (c.more) context->OnMore = [] {};
        context->ShowRecommend = c.recommend;
        auto* d = DialogUtil::ShowDialog<ShopConfirmDialog>(context);
        ASSERT_NE(d, nullptr);
        // Stops the test before the name is read through a null sprite.
        ASSERT_NE(d->panelImg->sprite, nullptr);
        EXPECT_EQ(d->panelImg->sprite->name, c.bg);
        // Compares pointers: the close image must hold the very sprite of the style the dialog
        // resolved, including after the fallback.
        EXPECT_EQ(d->closeImg->sprite, d->Style()->CloseSprite());
        const auto rows = d->RewardRows();
        // Asserted before the loop, which indexes the expected icons and the context's items by
        // row.
        ASSERT_EQ(rows.size(), c.rowIcons.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]->GetTransform()->Parent(), d->rewardContent.Get());
            EXPECT_EQ(rows[i]->rewardIcon->sprite->name, c.rowIcons[i]);
            // An animal's row hides its count; the other item types show theirs.
            EXPECT_EQ(rows[i]->rewardCount->GetGameObject()->ActiveSelf(), c.items[i].type() != 2);
        }
        EXPECT_EQ(d->rarityView->GetGameObject()->ActiveSelf(), c.rarityShown);
        if (c.rarityShown) {
            EXPECT_EQ(d->rarityView->stars->ShownCount(), 3);            // the animal's level
            EXPECT_EQ(d->rarityView->bg->sprite->name, "rarity_bg_4");  // rarity 4: the fourth style
        }
        EXPECT_EQ(d->resourceCostTips->Rows().size(), c.costRows);
        EXPECT_EQ(d->resourceCostTips->skuPriceText->GetGameObject()->ActiveSelf(), c.sku.has_value());
        EXPECT_EQ(Shown(d->moreText), c.more);
        EXPECT_EQ(Shown(d->recommend), c.recommend);
        // Closing and running a frame gives the dialog a step to finish in before the next case
        // opens another of the same type.
        d->Close();
        player_->Tick(0.01f);
    }
}

TEST_F(DialogViewsTest, TheFillUpShowsWhatIsLackingAndItsCostsOrTheOffersPrice) {
    auto context = std::make_shared<QuickFillUpContext>();
    context->LackItems = {Item(501, 3), Item(kCoin, 5)};
    context->CostItems = {Item(kWood, 10)};
    // Counted across both dialogs: 0 while a cost is short, 1 once it is held, 2 after the
    // recommended offer.
    int filled = 0;
    context->OnConfirm = [&filled] { ++filled; };
    auto* d = DialogUtil::ShowDialog<QuickFillUpDialog>(context);
    ASSERT_NE(d, nullptr);
    const auto rows = d->LackRows();
    ASSERT_EQ(rows.size(), 2u);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows keep the order of the context's list.
        EXPECT_EQ(rows[i]->Key(), ItemKeys::KeyOf(context->LackItems[i]));
        EXPECT_EQ(rows[i]->GetTransform()->Parent(), d->lackItemContent.Get());
    }
    ASSERT_EQ(d->costItem->Rows().size(), 1u);
    EXPECT_EQ(ItemKeys::KeyOf(d->costItem->Rows()[0]->item), kWood);

    // A cost 5 short: a quick purchase of those 5, the dialog stays; all held: it closes and fills up.
    engine::Localization::SetText(engine::Localization::CurrentLanguage(), "label_purchase_more_resource", "{0} more");
    // Goods 21 sells 100 wood for 5 gems. It has to be synced first, because the quick purchase
    // entry below names goods by id alone.
    response::ShopGoodsResp goods;
    *goods.add_goods() = Goods(21, kGem, 5, {Item(kWood, 100)}, 5);
    ShopGoodsSync::ApplyGoods(goods);
    SetQuickPurchase(kWood, {21});
    // The cost is 10 and 5 are held, so 5 are lacking; put into "{0} more" this gives the subtitle
    // "5 more".
    Hold(kWood, 5);
    d->OnConfirmClick();
    auto* offers = Top<QuickPurCollectionDialog>();
    ASSERT_NE(offers, nullptr);
    EXPECT_EQ(offers->dialogContext->SubTitle, "5 more");
    EXPECT_EQ(filled, 0);
    offers->Close();
    player_->Tick(0.01f);
    // The same fill-up is on top again, so the player can confirm once more without reopening it.
    EXPECT_EQ(Top<QuickFillUpDialog>(), d);
    // Holding exactly the cost, 10 of 10, is enough.
    Hold(kWood, 10);
    d->OnConfirmClick();
    EXPECT_EQ(filled, 1);
    player_->Tick(0.01f);

    // A recommended offer: its price, no cost rows to check.
    auto offer = std::make_shared<QuickFillUpContext>();
    // No CostItems this time: the single cost row has to come from RecommendPrice.
    offer->LackItems = {Item(kCoin, 5)};
    auto price = std::make_shared<GoodsPrice>();
    price->Price = Item(kGem, 30);
    offer->RecommendPrice = price;
    offer->OnConfirm = [&filled] { ++filled; };
    d = DialogUtil::ShowDialog<QuickFillUpDialog>(offer);
    ASSERT_EQ(d->costItem->Rows().size(), 1u);
    EXPECT_EQ(d->costItem->Rows()[0]->item.count(), 30);
    // The test never puts gems into the store, yet confirming reaches the handler: the price of 30
    // is shown but not checked by this dialog.
    d->OnConfirmClick();
    EXPECT_EQ(filled, 2);
}

TEST_F(DialogViewsTest, QuickPurchaseOffersAreGoodsItemsInCellsThatPurchaseThroughTheContext) {
    std::vector<int32_t> clicked;
    // Shared by both kinds of dialog, so one list records every click in order. The string
    // argument is ignored.
    auto purchase = [&clicked](const std::shared_ptr<GoodsViewModel>& g, const std::string&) { clicked.push_back(g->GoodsId); };
    auto context = std::make_shared<QuickPurCollectionContext>();
    context->Title = "Not enough";
    context->SubTitle = "Buy more";
    // Four entries for two cells: offer 2 has no template and the last is null, and both have to
    // be skipped without stopping the rest.
    context->Goods = {Offer(1, "normal", kCoin), Offer(2, "missing", kCoin), Offer(3, "normal", 501), nullptr};
    context->OnGoodsClick = purchase;
    auto* d = DialogUtil::ShowDialog<QuickPurCollectionDialog>(context);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->titleText->text, "Not enough");
    EXPECT_EQ(d->subTitleText->text, "Buy more");
    ASSERT_EQ(d->GoodsItems().size(), 2u);  // the offer without a template takes no cell
    EXPECT_EQ(d->itemRoot->ChildCount(), 2);
    // Index is the place in the context's list, not the cell's: offer 3 fills the second cell but
    // keeps index 2.
    const int32_t positions[] = {0, 2};
    for (size_t i = 0; i < 2; ++i) {
        ShopGoodsItemBase* item = d->GoodsItems()[i];
        EXPECT_EQ(item->Index, positions[i]);
        EXPECT_EQ(item->GetTransform()->Parent()->Parent(), d->itemRoot.Get());  // inside its cell
        EXPECT_EQ(item->GetTransform()->LocalScale().x, 1);
        EXPECT_EQ(item->GetTransform()->LocalPosition().x, 0);
        item->OnButtonClick();
    }
    // Each click hands over its own goods, so skipped entries do not shift ids 1 and 3.
    EXPECT_EQ(clicked, (std::vector<int32_t>{1, 3}));

    auto single = std::make_shared<QuickPurSingleContext>();
    single->Goods = Offer(4, "normal", kCoin);
    single->OnGoodsClick = purchase;
    auto* one = DialogUtil::ShowDialog<QuickPurSingleDialog>(single);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(one->GoodsItem(), nullptr);
    EXPECT_EQ(one->GoodsItem()->Index, QuickPurSingleDialog::kGoodsIndex);
    ASSERT_NE(one->rewardIcon->sprite, nullptr);
    // The dialog's large icon is the same sprite object the goods item drew for its reward, so the
    // item has to be initialised before the icon is taken from it.
    EXPECT_EQ(one->rewardIcon->sprite, one->GoodsItem()->rewardImage->sprite);
    one->GoodsItem()->OnButtonClick();
    EXPECT_EQ(clicked.back(), 4);

    // Without a template the dialog still opens, but with neither a goods item nor an icon.
    auto empty = std::make_shared<QuickPurSingleContext>();
    empty->Goods = Offer(5, "missing", kCoin);
    one = DialogUtil::ShowDialog<QuickPurSingleDialog>(empty);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GoodsItem(), nullptr);
    EXPECT_EQ(one->rewardIcon->sprite, nullptr);
}

}  // namespace
}  // namespace shop_test
