// Window and goods items as the shop builds them: the goods' display parts (limit, discount badge,
// count or name, an animal's stars and upgrade mark, the icon), positions kept past goods without
// a template, fillers counted over every goods id, the home shop's goods templates, the skin
// shop's press, and the two stand-alone goods displays.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shop/ShopEvents.h"
#include "game/shop/ShopGoodsSync.h"
#include "game/animals/AnimalQuery.h"
#include "game/items/ui/ResStars.h"
#include "game/items/ui/PurchaseCostViews.h"
#include "game/shop/ui/ShopGoodsDisplays.h"
#include "game/shop/ui/ShopPanel.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "engine/core/Transform.h"
#include "model/Animal.h"
#include "model/RoleBird.h"
#include "model/Shop.h"
#include "model/UserData.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {
namespace {

using Core::Model::ShopGoods::GoodsViewModel;
constexpr int32_t kFox = 20102;  // an animal: type 2

// Creates a new object called name under parent and returns the component just added to it. The
// tests keep such results in the item's Ref fields, so a name like "Text" or "Icon" may repeat
// under different parents.
template <class T>
T* Child(engine::GameObject* parent, const char* name) {
    return engine::GameObject::Create(name, parent->GetTransform())->AddComponent<T>();
}
engine::GameObject* Part(engine::GameObject* parent, const char* name) { return engine::GameObject::Create(name, parent->GetTransform()); }

// Gives goods that can be bought once (BuyLeft and MaxCnt are both 1) for 100 coins, with no
// discount set. Tests change the returned model before handing it to Init. The style picks the
// template when a window builds the item, so it has no bearing where Init is called on a hand-made
// item.
std::shared_ptr<GoodsViewModel> Model(int32_t id, std::vector<public_::Item> display, const std::string& style = "normal") {
    auto g = std::make_shared<GoodsViewModel>();
    g->GoodsId = id;
    g->StyleId = style;
    g->DisplayItems = std::move(display);
    g->Price = Item(kCoin, 100);
    g->BuyLeft = g->MaxCnt = 1;
    return g;
}

// Fixture for the shop's goods items and windows. The goods dictionary, the role config, the texts
// and the asset table are static, so SetUp fills them and the displays find them by key. A test
// only has to put goods in ViewModelDict when it goes through a window, because windows look goods
// up by id while a single item is handed its model directly.
class ShopWindowsTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        // Windows look their goods up here by id, so an entry left by an earlier test would turn
        // up as an extra item. TearDown clears it again for the tests that follow.
        ShopGoodsSync::GetData().ViewModelDict.Clear();
        AnimalQuery::RoleConfig = std::make_shared<Core::Model::WorldV2::RoleConfig::RoleCfgBundle>();
        // Makes star 4 the top one, which the "highest star" row below relies on.
        AnimalQuery::RoleConfig->animalStarCfg->AnimalMaxStar = 4;
        // The name reaches the screen in two steps: the asset holds the key "name_fox", and the
        // localization turns that key into "Fox".
        engine::Localization::SetText(engine::Localization::CurrentLanguage(), "name_fox", "Fox");
        auto asset = std::make_shared<Core::Model::WorldV2::Resource::AssetsModel>();
        asset->nameKey = "name_fox";
        asset->icon = "icon_fox";
        // Needs ConfigTables::Res to exist already, so the base SetUp has to run before this.
        ConfigTables::Res->assetsModel.Set(kFox, asset);
    }
    void TearDown() override {
        ShopGoodsSync::GetData().ViewModelDict.Clear();
        // The config is static and would outlive the test, so it is dropped before the base
        // fixture goes down.
        AnimalQuery::RoleConfig = nullptr;
        ShopTest::TearDown();
    }
    // Wires by hand the parts that a packaged template would bring. costView stays unset, so Init
    // also has to work without one; the cost test adds its own before calling Init.
    static ShopGoodsItemBase* GoodsItem(engine::GameObject& r) {
        auto* item = r.AddComponent<ShopGoodsItemBase>();
        auto* go = &r;
        item->rewardImage = engine::Ref<engine::ui::Image>(Child<engine::ui::Image>(go, "Icon"));
        item->rewardName = engine::Ref<engine::ui::Text>(Child<engine::ui::Text>(go, "Name"));
        item->rewardCount = engine::Ref<engine::ui::Text>(Child<engine::ui::Text>(go, "Count"));
        item->limitObj = engine::Ref<engine::GameObject>(Part(go, "Limit"));
        // The text sits under the limit object, so switching that one object off takes the text
        // with it. The discount badge is built the same way.
        item->limitText = engine::Ref<engine::ui::Text>(Child<engine::ui::Text>(item->limitObj.Get(), "Text"));
        item->discountObj = engine::Ref<engine::GameObject>(Part(go, "Badge"));
        item->discountText = engine::Ref<engine::ui::Text>(Child<engine::ui::Text>(item->discountObj.Get(), "Text"));
        // Appended to the discount number, so 25 reads "25%".
        item->discountTextRightEx = "%";
        item->priceText = engine::Ref<engine::ui::Text>(Child<engine::ui::Text>(go, "Price"));
        item->purchasedView = engine::Ref<engine::GameObject>(Part(go, "Purchased"));
        item->animalInfoRoot = engine::Ref<engine::GameObject>(Part(go, "Animal"));
        // The upgrade mark and the stars hang under the animal root, which is switched on for
        // animals only. Their own state matters only while that root is shown.
        item->canUpgrade = engine::Ref<engine::GameObject>(Part(item->animalInfoRoot.Get(), "CanUpgrade"));
        item->stars = engine::Ref<ResStars>(Child<ResStars>(item->animalInfoRoot.Get(), "Stars"));
        return item;
    }
    // Puts an animal in the player's static map. The map is keyed by the animal's own id, while
    // the goods are matched by model: Own(1, kFox, 2) is animal 1, a fox with 2 stars.
    static void Own(int32_t id, int32_t model, int32_t star) {
        auto a = std::make_shared<Core::Model::Animal::AnimalData>();
        a->id = id;
        a->modelId = model;
        a->star = star;
        AnimalQuery::GetAnimalData().animalMap.Set(id, a);
    }
    // Only the goods ids differ between tests; tab, window and style are fixed values.
    static std::shared_ptr<Core::Model::Shop::WindowViewModel> Window(std::vector<int32_t> ids) {
        auto w = std::make_shared<Core::Model::Shop::WindowViewModel>();
        w->TabId = 1;
        w->WindowId = 2;
        w->StyleId = "grid";
        w->GoodsIds = std::move(ids);
        return w;
    }
};

// A single item is initialised again for each row, so Init has to undo what the row before left
// behind. The badge lit by the 2500 row, for example, must be off again in the sold out row.
TEST_F(ShopWindowsTest, AGoodsShowsItsLimitBadgeCountOrNameStarsAndUpgradeMark) {
    // Leaves the 2-star fox added next as the only animal owned, since the upgrade mark depends on
    // what the player has.
    AnimalQuery::GetAnimalData().animalMap.Clear();
    Own(1, kFox, 2);
    auto* item = GoodsItem(*engine::GameObject::Create("Goods"));
    // The four numbers are the input and the rest is what should be seen. The name flag also
    // stands for the animal root, as the two are shown together.
    struct Case {
        const char* what;
        int32_t key, level, buyLeft, discount;
        bool limit, badge, count, name, upgrade;
        const char* limitText;
        const char* badgeText;
    };
    // The limit needs something left to buy and no discount: 3 left of 5 reads "3/5", and with a
    // discount of 25 the badge takes its place. With 0 left neither is shown. The upgrade mark
    // appears just where the offered star equals that of the owned fox, 2, and the goods can still
    // be bought; stars 3 and 4 do not get it.
    const Case cases[] = {
        {"coins, limited", kCoin, 0, 3, 0, true, false, true, false, false, "3/5", ""},
        {"discounted: no limit", kCoin, 0, 3, 25, false, true, true, false, false, "", "25%"},
        {"a discount shows as it comes", kCoin, 0, 3, 2500, false, true, true, false, false, "", "2500%"},
        {"sold out: no badge", kCoin, 0, 0, 25, false, false, true, false, false, "", ""},
        {"an owned animal's star", kFox, 2, 1, 0, true, false, false, true, true, "1/5", ""},
        {"another star", kFox, 3, 1, 0, true, false, false, true, false, "1/5", ""},
        {"the highest star", kFox, 4, 1, 0, true, false, false, true, false, "1/5", ""},
        {"an animal sold out", kFox, 2, 0, 0, false, false, false, true, false, "", ""},
    };
    for (const Case& c : cases) {
        // Each row uses the same amount. For coins 12345 is shortened to "x12.3K"; for the fox the
        // count is hidden and the name stands in its place.
        auto reward = Item(c.key, 12345);
        // For an animal the level is its star, so level 3 lights three stars.
        reward.set_lv(c.level);
        auto g = Model(7, {reward});
        g->BuyLeft = c.buyLeft;
        g->MaxCnt = 5;
        g->Discount = c.discount;
        item->Init(g, nullptr);
        EXPECT_EQ(item->limitObj->ActiveSelf(), c.limit) << c.what;
        // Texts are compared only while their part is shown; a hidden part may keep the text of an
        // earlier row.
        if (c.limit) { EXPECT_EQ(item->limitText->text, c.limitText) << c.what; }
        EXPECT_EQ(item->discountObj->ActiveSelf(), c.badge) << c.what;
        if (c.badge) { EXPECT_EQ(item->discountText->text, c.badgeText) << c.what; }
        EXPECT_EQ(item->rewardCount->GetGameObject()->ActiveSelf(), c.count) << c.what;
        if (c.count) { EXPECT_EQ(item->rewardCount->text, "x12.3K") << c.what; }
        EXPECT_EQ(item->rewardName->GetGameObject()->ActiveSelf(), c.name) << c.what;
        EXPECT_EQ(item->animalInfoRoot->ActiveSelf(), c.name) << c.what;
        if (c.name) {
            EXPECT_EQ(item->rewardName->text, "Fox") << c.what;
            EXPECT_EQ(item->canUpgrade->ActiveSelf(), c.upgrade) << c.what;
            EXPECT_EQ(item->stars->ShownCount(), c.level) << c.what;
        }
        // The purchased view depends on the remaining count alone, for coins and animals alike.
        EXPECT_EQ(item->purchasedView->ActiveSelf(), c.buyLeft == 0) << c.what;
        // The icon must rest at the same height after each Init, whether the row before showed a
        // count or a name, so offsets may not add up over repeated calls.
        EXPECT_FLOAT_EQ(item->rewardImage->GetRectTransform()->anchoredPosition.y, ShopGoodsItemBase::RewardImageY) << c.what;
    }
    // Without a numbered variant the plain icon is kept and handed to the purchase.
    item->advanceReward = true;
    // advanceReward together with an index asks for a numbered icon. There is none for the fox, so
    // IndexedIcon hands back the name it was given.
    item->Index = 2;
    std::string bought;
    item->Init(Model(8, {Item(kFox, 1)}), [&bought](const GoodsPtr&, const std::string& icon) { bought = icon; });
    // The press runs the callback passed to Init, which receives the goods and the icon name that
    // the item settled on.
    item->OnButtonClick();
    EXPECT_EQ(bought, "icon_fox");
    EXPECT_EQ(ShopGoodsItemBase::IndexedIcon("icon_fox", 2), "icon_fox");
}

// The cost view is driven through the item's Init and never directly, so this also checks that the
// item passes price, sku and remaining count on to it.
TEST_F(ShopWindowsTest, TheCostViewShowsTheAmountFreeOrTheStorePriceAndHidesWhenSoldOut) {
    engine::Localization::SetText(engine::Localization::CurrentLanguage(), "Free", "Free!");
    auto* item = GoodsItem(*engine::GameObject::Create("Goods"));
    auto* cost = Child<PurchaseCostView>(item->GetGameObject(), "Cost");
    cost->costImage = engine::Ref<engine::ui::Image>(Child<engine::ui::Image>(cost->GetGameObject(), "Icon"));
    cost->costCount = engine::Ref<engine::ui::Text>(Child<engine::ui::Text>(cost->GetGameObject(), "Count"));
    // Has to be set before Init, which fills the view in.
    item->costView = engine::Ref<PurchaseCostView>(cost);
    struct Case {
        const char* what;
        int64_t price;
        const char* sku;
        int32_t buyLeft;
        bool shown, icon;
        const char* text;
    };
    // The sku goes before the price: the store row also costs 100 coins, yet it hides the coin
    // icon and reads "$ -". A price of 0 shows the localized "Free" text without an icon. A coin
    // price is shortened like a reward count but has no "x", so 12345 reads "12.3K".
    for (const Case& c : {Case{"coins", 12345, "", 1, true, true, "12.3K"}, Case{"free", 0, "", 1, true, false, "Free!"},
                          Case{"store", 100, "gems_100", 1, true, false, "$ -"}, Case{"sold out", 100, "", 0, false, false, ""}}) {
        auto g = Model(3, {Item(kCoin, 1)});
        g->Price = Item(kCoin, c.price);
        g->Sku = c.sku;
        g->BuyLeft = c.buyLeft;
        item->Init(g, nullptr);
        EXPECT_EQ(cost->GetGameObject()->ActiveSelf(), c.shown) << c.what;
        // Once the whole view is hidden, the state of its icon and text no longer matters.
        if (!c.shown) continue;
        EXPECT_EQ(cost->costImage->GetGameObject()->ActiveSelf(), c.icon) << c.what;
        EXPECT_EQ(cost->costCount->text, c.text) << c.what;
    }
}

// Goods items and fillers count differently. An item's Index comes from the goods that were found,
// while the fillers complete the last grid row from the number of ids in the window, whether or
// not an item could be made for them.
TEST_F(ShopWindowsTest, GoodsWithoutATemplateKeepTheOthersPositionsAndFillersCountEveryId) {
    // The template's name is "ShopGoods/GoodsItem_" followed by the goods' style. This one adds
    // the bare component with no parts wired, so Init must cope with unset references.
    engine::Template::Register("ShopGoods/GoodsItem_normal", [](engine::GameObject& r) { r.AddComponent<ShopGoodsItemBase>(); });
    auto& dict = ShopGoodsSync::GetData().ViewModelDict;
    for (int32_t id : {1, 2, 3, 4, 6, 7}) dict.Set(id, Model(id, {Item(kCoin, 1)}, id == 3 ? "unmade" : "normal"));
    auto* go = engine::GameObject::Create("Window");
    auto* window = go->AddComponent<ShopWindowItemBase>();
    // Sits on the window's own object. The test never calls it to fill; window->Init sets it
    // going.
    auto* fill = go->AddComponent<ShopWindowWidgetAutoFill>();
    auto* grid = Child<engine::ui::GridLayoutGroup>(go, "Grid");
    // Three columns, so fillers bring the number of ids up to the next multiple of three.
    grid->constraintCount = 3;
    fill->autoFillGrid = engine::Ref<engine::ui::GridLayoutGroup>(grid);
    fill->autoFillContent = engine::Ref<engine::Transform>(Part(go, "Fillers")->GetTransform());

    struct Case {
        std::vector<int32_t> ids;
        // Ids 1 to 7 give 0, 1, 3, 4, 5: id 3 has goods but no template and leaves position 2
        // empty, while id 5 has no goods and takes no position, so id 6 gets 4 and id 7 gets 5.
        std::vector<int32_t> indexes;  // of the goods items made
        // Seven ids leave one in the last row and need 2 fillers, six fill two rows and need none,
        // four need 2 again. Five items are made for both seven and six ids, so counting items
        // instead would give the same number twice.
        size_t fillers;
    };
    // Id 5 has no goods; id 3's style has no template.
    for (const Case& c : {Case{{1, 2, 3, 4, 5, 6, 7}, {0, 1, 3, 4, 5}, 2}, Case{{1, 2, 3, 4, 6, 7}, {0, 1, 3, 4, 5}, 0},
                          Case{{1, 2, 4, 6}, {0, 1, 2, 3}, 2}}) {
        // The same window is filled again for each case, so items and fillers of the case before
        // must be gone from the counts.
        window->Init(Window(c.ids), nullptr);
        std::vector<int32_t> indexes;
        for (auto* item : window->GoodsItems()) indexes.push_back(item->Index);
        EXPECT_EQ(indexes, c.indexes) << c.ids.size();
        EXPECT_EQ(window->FillerCount(), c.fillers) << c.ids.size();
        EXPECT_EQ(fill->FillerCount(), c.fillers);
    }
    EXPECT_TRUE(go->ActiveSelf());
    window->Init(Window({3, 5}), nullptr);  // nothing could be made
    EXPECT_TRUE(window->GoodsItems().empty());
    // A window that ends up without items switches its own object off, although it was given two
    // ids.
    EXPECT_FALSE(go->ActiveSelf());
}

TEST_F(ShopWindowsTest, TheHomeWindowTakesTheHomeGoodsTemplates) {
    // The home window looks under "ShopHomeGoods/GoodsItem_home_" plus the style, so the "normal"
    // style leads here and not to the shop's own template.
    engine::Template::Register("ShopHomeGoods/GoodsItem_home_normal", [](engine::GameObject& r) { r.AddComponent<ShopGoodsItemBase>(); });
    ShopGoodsSync::GetData().ViewModelDict.Set(1, Model(1, {Item(kCoin, 1)}, "normal"));
    ShopGoodsSync::GetData().ViewModelDict.Set(2, Model(2, {Item(kCoin, 1)}, "shop_only"));
    // A template for goods 2 does exist, but only under the shop's prefix. The home window does
    // not fall back to it, so only goods 1 gets an item.
    engine::Template::Register("ShopGoods/GoodsItem_shop_only", [](engine::GameObject& r) { r.AddComponent<ShopGoodsItemBase>(); });
    auto* home = engine::GameObject::Create("Home")->AddComponent<ShopWindowItemHome>();
    home->Init(Window({1, 2}), nullptr);
    ASSERT_EQ(home->GoodsItems().size(), 1u);
    EXPECT_EQ(home->GoodsItems()[0]->Goods()->GoodsId, 1);
    // An instantiated object carries its template's name plus "(Clone)", which shows where the
    // item came from.
    EXPECT_EQ(home->GoodsItems()[0]->GetGameObject()->Name(), "ShopHomeGoods/GoodsItem_home_normal(Clone)");
}

// A skin item replaces the purchase with an event on the bus, leaving it to a listener to react.
TEST_F(ShopWindowsTest, ASkinGoodsAnnouncesItsPressInsteadOfPurchasing) {
    int pressed = 0, purchased = 0;
    EventHandler<SkinShopItemClickedEvent> onPress([&pressed](const SkinShopItemClickedEvent&) { ++pressed; });
    bus.Subscribe(onPress);
    auto* skin = engine::GameObject::Create("Skin")->AddComponent<SkinShopItem>();
    // A working purchase callback is passed on purpose: the count staying at 0 shows that the
    // press ignores it.
    skin->Init(Model(1, {Item(kCoin, 1)}), [&purchased](const GoodsPtr&, const std::string&) { ++purchased; });
    skin->OnButtonClick();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(purchased, 0);
    // The handler and the counter it captures are locals, so the bus must let go of them before
    // the test returns.
    bus.Unsubscribe(onPress);
}

// Covers two displays that work without a window. The star cell switches between two reward
// displays, and the Valentine's cell derives its look from BuyLeft.
TEST_F(ShopWindowsTest, TheStarCellShowsAnAnimalOrAnItemAndTheValentinesGoodsItsState) {
    auto* star = engine::GameObject::Create("Star")->AddComponent<ShopStarResItem>();
    star->item = engine::Ref<RewardDisplayItem>(RewardDisplayItem::Build(star->GetTransform(), "Item"));
    star->animal = engine::Ref<RewardDisplayItem>(RewardDisplayItem::Build(star->GetTransform(), "Animal"));
    for (int i = 0; i < 3; ++i) star->stars.emplace_back(Part(star->GetGameObject(), "Star"));
    // Coins go to the item display and light the stars. The fox below goes to the animal display
    // and puts the three stars out, so SetItem has to switch both ways.
    star->SetItem(Item(kCoin, 5));
    EXPECT_TRUE(star->item->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(star->animal->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(star->stars[0]->ActiveSelf());
    star->SetItem(Item(kFox, 1));
    EXPECT_FALSE(star->item->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(star->animal->GetGameObject()->ActiveSelf());
    EXPECT_EQ(star->animal->Item().id(), Item(kFox, 1).id());
    for (const auto& s : star->stars) EXPECT_FALSE(s->ActiveSelf());

    engine::Localization::SetText(engine::Localization::CurrentLanguage(), "label_purchase", "Buy");
    engine::Localization::SetText(engine::Localization::CurrentLanguage(), "label_owned", "Owned");
    auto* go = engine::GameObject::Create("Valentines");
    auto* cell = go->AddComponent<ShopValentinesItem>();
    cell->item = engine::Ref<RewardDisplayItem>(RewardDisplayItem::Build(go->GetTransform()));
    cell->costView = engine::Ref<ResourceCostTips>(Child<ResourceCostTips>(go, "Cost"));
    cell->purchased = engine::Ref<engine::GameObject>(Part(go, "Purchased"));
    cell->btnText = engine::Ref<engine::ui::Text>(Child<engine::ui::Text>(go, "BtnText"));
    cell->btn = engine::Ref<engine::ui::Button>(Child<engine::ui::Button>(go, "Btn"));
    // Only 0 counts as sold out. A negative count such as -1 stays buyable, so the check must
    // compare with zero and not ask for more than zero.
    for (int32_t left : {2, -1, 0}) {
        auto g = Model(9, {Item(kCoin, 3)});
        g->BuyLeft = left;
        cell->SetGoods(g);
        const bool buyable = left != 0;
        EXPECT_EQ(cell->costView->GetGameObject()->ActiveSelf(), buyable) << left;
        EXPECT_EQ(cell->btn->interactable, buyable) << left;
        EXPECT_EQ(cell->purchased->ActiveSelf(), !buyable) << left;
        EXPECT_EQ(cell->btnText->text, buyable ? "Buy" : "Owned") << left;
        EXPECT_EQ(cell->IsSoldOut(), !buyable) << left;
    }
    cell->ClickBtn();  // sold out: the shop's checks start nothing
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(DialogUtil::GetTopMostDialog(), nullptr);
    // The loop ended on goods with 0 left. Changing that model without another SetGoods is enough
    // to make the next click go through, so ClickBtn reads BuyLeft at the time of the click and
    // not the state drawn earlier.
    cell->goods->BuyLeft = 1;
    cell->ClickBtn();  // the shop's confirmation, nothing sent yet
    EXPECT_NE(Top<ShopConfirmDialog>(), nullptr);
    EXPECT_TRUE(Requests().empty());
}

}  // namespace
}  // namespace shop_test

#include "engine/core/Log.h"
#include "game/shop/ui/ShopGoodsCells.h"
#include "game/shop/ui/ShopTemplates.h"
#include "game/shop/ui/ShopWidgets.h"
#include "tests/ui/TapButton.h"

namespace shop_test {
namespace {

// Uses the real packaged templates in place of hand-wired parts, so a part that lost its reference
// shows up here.
TEST_F(ShopWindowsTest, PackagedTemplatesWireTheirPartsAndStayInsideTheResources) {
    for (const char* name : {"ShopTabs/ShopTabItem_main", "ShopWindows/ShopWindowItem_normal", "ShopGoods/GoodsItem_normal",
                             "ShopGoods/GoodsItem_bundle"})
        ASSERT_TRUE(ShopTemplates::LoadPackaged(name)) << name;
    auto* window = engine::Instantiate(engine::Template::Get("ShopWindows/ShopWindowItem_normal"))->GetComponent<ShopWindowItemBase>();
    ASSERT_NE(window, nullptr);
    auto* fill = window->GetGameObject()->GetComponent<ShopWindowWidgetAutoFill>();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->autoFillGrid->constraintCount, 3);
    EXPECT_EQ(window->windowPanel->GetGameObject()->Name(), "Goods");

    auto* goods = engine::Instantiate(engine::Template::Get("ShopGoods/GoodsItem_normal"))->GetComponent<ShopGoodsItemBase>();
    ASSERT_NE(goods, nullptr);
    // Stops the test here if a part is not wired, before the lines below dereference it.
    ASSERT_TRUE(goods->costView && goods->costView->costCount && goods->limitText && goods->discountText && goods->stars);
    auto g = Model(4, {Item(kCoin, 12345)});
    // Also puts the limit away, even though one purchase is left.
    g->Discount = 25;
    std::vector<int32_t> bought;
    goods->Init(g, [&](const std::shared_ptr<GoodsViewModel>& offer, const std::string&) { bought.push_back(offer->GoodsId); });
    // Taps through the button in the object tree instead of calling OnButtonClick, so the
    // template's own button wiring is tested too.
    ASSERT_TRUE(TapButton(goods->GetGameObject(), "Buy"));  // a tap on the cell buys
    EXPECT_EQ(bought, std::vector<int32_t>{4});
    // The price that Model sets, not the 12345 coins on offer.
    EXPECT_EQ(goods->costView->costCount->text, "100");
    EXPECT_EQ(goods->discountText->text, "25%");
    EXPECT_FALSE(goods->limitObj->ActiveSelf());
    EXPECT_FALSE(goods->purchasedView->ActiveSelf());
    // The bundle cell reads its discount in hundredths.
    auto* bundle = engine::Instantiate(engine::Template::Get("ShopGoods/GoodsItem_bundle"))->GetComponent<ShopGoodsBundleGift>();
    ASSERT_TRUE(bundle && bundle->discountText);
    auto b = Model(5, {Item(kCoin, 10)});
    // 2500 hundredths are 25, shown as "25%". The ordinary cell would show the same value as
    // "2500%", so the two cells need different numbers for the same discount.
    b->Discount = 2500;
    bundle->Init(b, nullptr);
    EXPECT_EQ(bundle->discountText->text, "25%");

    // The tab's widgets follow its build: the title, even while the tab has no window to show.
    engine::Localization::SetText(engine::Localization::CurrentLanguage(), "label_store_tab_7", "Gems");
    auto* tabView = engine::Instantiate(engine::Template::Get("ShopTabs/ShopTabItem_main"))->GetComponent<ShopTabView>();
    ASSERT_NE(tabView, nullptr);
    auto tab = std::make_shared<Core::Model::Shop::TabViewModel>();
    tab->TabId = 7;
    tab->StyleId = "main";
    tabView->Init(tab, nullptr);
    auto* title = tabView->GetGameObject()->GetComponent<ShopTabWidgetTitle>();
    ASSERT_TRUE(title && title->titleText);
    EXPECT_EQ(title->titleText->text, "Gems");
    // With no window to show, the tab switches itself off, yet the title was already set by then.
    EXPECT_FALSE(tabView->GetGameObject()->ActiveSelf());

    // Captures the log while the refused loads run; what it holds is not checked.
    engine::LogCapture log;
    // The first name has no packaged template. The other two step out through "..", and the last
    // is turned down although it ends in the name of a template that loaded above.
    for (const char* name : {"ShopGoods/GoodsItem_none", "ShopGoods/../../CMakeLists", "../ShopGoods/GoodsItem_normal"})
        EXPECT_FALSE(ShopTemplates::LoadPackaged(name)) << name;
}

}  // namespace
}  // namespace shop_test
