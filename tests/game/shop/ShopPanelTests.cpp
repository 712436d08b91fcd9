// The shop panel built from the sandbox server's catalogue: tabs of the panel's type in order,
// buttons for the tabs that want one, views kept across rebuilds, goods items and their states.
#include <gtest/gtest.h>

#include "game/classes2/shop/ShopEvents.h"
#include "game/classes2/shop/ShopGoodsSync.h"
#include "game/classes2/shop/ShopTabSync.h"
#include "game/classes3/rules/PushRouter.h"
#include "game/features/shop/ShopPanel.h"
#include "model/Shop.h"
#include "sandbox/game/ShopScenario.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {
namespace {

using sandbox::game::ShopScenario;

void RegisterTemplates() {
    for (const char* style : {"main", "money"})
        engine::Template::Register(std::string("ShopTabs/ShopTabItem_") + style, [](engine::GameObject& r) { r.AddComponent<ShopTabView>(); });
    for (const char* style : {"normal", "bundle"})
        engine::Template::Register(std::string("ShopWindows/ShopWindowItem_") + style,
                                   [](engine::GameObject& r) { r.AddComponent<ShopWindowItemBase>()->columns = 3; });
    for (const char* style : {"normal", "bundle", "free"})
        engine::Template::Register(std::string("ShopGoods/GoodsItem_") + style, [](engine::GameObject& r) {
            auto* item = r.AddComponent<ShopGoodsItem>();
            item->priceText = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Price", r.GetTransform())->AddComponent<engine::ui::Text>());
            item->discountText =
                engine::Ref<engine::ui::Text>(engine::GameObject::Create("Discount", r.GetTransform())->AddComponent<engine::ui::Text>());
            item->countText = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Count", r.GetTransform())->AddComponent<engine::ui::Text>());
            item->soldOutView = engine::Ref<engine::GameObject>(engine::GameObject::Create("SoldOut", r.GetTransform()));
        });
}

class ShopPanelTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        RegisterTemplates();
        for (const auto& m : server.LoginPushes()) router.Dispatch(m);
        panel = engine::GameObject::Create("ShopPanel")->AddComponent<ShopPanel>();
        panel->Init();
    }
    std::vector<int32_t> TabIds() const {
        std::vector<int32_t> ids;
        for (auto* v : panel->TabViews()) ids.push_back(v->TabId);
        return ids;
    }
    ShopGoodsItem* Item(int32_t goodsId) {
        for (auto* tab : panel->TabViews())
            for (auto* window : tab->WindowItems())
                for (auto* item : window->GoodsItems())
                    if (item->Goods()->GoodsId == goodsId) return item;
        return nullptr;
    }

    ShopScenario server;
    PushRouter router;
    ShopPanel* panel = nullptr;
};

TEST_F(ShopPanelTest, TabsOfThePanelsTypeInOrderAndButtonsForTheNavbar) {
    EXPECT_EQ(TabIds(), (std::vector<int32_t>{1, 2}));  // tab 3 is of another shop type
    ASSERT_EQ(panel->Buttons().size(), 1u);             // tab 2 has no navbar: a view, no button
    EXPECT_TRUE(panel->Buttons()[0]->Selected());
    ASSERT_EQ(panel->TabViews()[0]->WindowItems().size(), 2u);

    auto* first = panel->TabViews()[0];
    auto* window = first->WindowItems()[0];
    panel->Refresh();
    EXPECT_EQ(panel->TabViews()[0], first);  // same styles keep every instance
    EXPECT_EQ(panel->TabViews()[0]->WindowItems()[0], window);

    response::ShopTabResp fewer;
    ASSERT_TRUE(fewer.ParseFromString(server.LoginPushes()[0].data()));
    fewer.mutable_tabs()->DeleteSubrange(1, 1);  // tab 2 gone
    ShopTabSync::ApplyTabs(fewer);              // the panel hears of it on the bus
    EXPECT_EQ(TabIds(), (std::vector<int32_t>{1}));
    EXPECT_EQ(panel->TabViews()[0], first);

    panel->ScrollToTab(99);  // unknown: nothing
    EXPECT_EQ(panel->SelectedIndex(), 0);
    panel->Buttons()[0]->Click();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"SFX_Pop_Bubble_Single_1"}));
}

TEST_F(ShopPanelTest, GoodsItemsPricesDiscountsAndSoldOut) {
    ASSERT_NE(Item(ShopScenario::kBundleGoods), nullptr);
    EXPECT_EQ(Item(ShopScenario::kBundleGoods)->discountText->text, "25");
    EXPECT_EQ(Item(ShopScenario::kCoinGoods)->priceText->text, "100");
    EXPECT_EQ(Item(ShopScenario::kMoneyGoods)->priceText->text, "$ -");  // until the store answers
    EXPECT_FALSE(Item(ShopScenario::kCoinGoods)->soldOutView->ActiveSelf());

    // Sold out without Destroy: listed, still priced, shown as sold out.
    response::GoodsChangeResp change;
    (*change.mutable_goodsbuyleft())[ShopScenario::kCoinGoods] = 0;
    ShopGoodsSync::ApplyChange(change);
    ASSERT_NE(Item(ShopScenario::kCoinGoods), nullptr);
    EXPECT_TRUE(Item(ShopScenario::kCoinGoods)->soldOutView->ActiveSelf());
    EXPECT_EQ(Item(ShopScenario::kCoinGoods)->priceText->text, "100");

    // The bundle window's last goods, sold out and vanishing: the window goes.
    ShopGoodsSync::GetData().ViewModelDict.At(ShopScenario::kBundleGoods)->Destroy = 1;
    (*change.mutable_goodsbuyleft())[ShopScenario::kBundleGoods] = 0;
    ShopGoodsSync::ApplyChange(change);
    EXPECT_EQ(panel->TabViews()[0]->WindowItems().size(), 1u);
    // The money tab's only goods: the tab is hidden but kept.
    ShopGoodsSync::GetData().ViewModelDict.At(ShopScenario::kMoneyGoods)->Destroy = 1;
    response::GoodsChangeResp money;
    (*money.mutable_goodsbuyleft())[ShopScenario::kMoneyGoods] = 0;
    ShopGoodsSync::ApplyChange(money);
    EXPECT_FALSE(panel->TabViews()[1]->GetGameObject()->ActiveSelf());
}

TEST(ShopWindowTest, FillersCountdownsAndCounts) {
    for (auto [count, columns, fillers] : std::vector<std::tuple<size_t, int32_t, size_t>>{
             {7, 3, 2}, {6, 3, 0}, {1, 3, 2}, {0, 3, 0}, {5, 0, 0}})
        EXPECT_EQ(ShopWindowItemBase::Fillers(count, columns), fillers) << count << " in " << columns;
    EXPECT_EQ(ShopWindowItemBase::CountdownSeconds(1'700'003'600, 1'700'000'000), 3600);
    EXPECT_EQ(ShopWindowItemBase::CountdownSeconds(int64_t(1) << 40, 0), 2147483647);  // no wrap
    EXPECT_EQ(ShopWindowItemBase::CountdownSeconds(0, 1'700'000'000), 0);
}

}  // namespace
}  // namespace shop_test

#include "game/classes3/rules/ItemChangeHandler.h"
#include "game/features/shop/PurchaseCostViews.h"

namespace shop_test {
namespace {

TEST_F(ShopTest, CostRowsWarnWhileShortAndRecolourOnGain) {
    auto* tips = engine::GameObject::Create("Costs")->AddComponent<ResourceCostTips>();
    Hold(kCoin, 100);
    tips->ShowItems({Item(kCoin, 100), Item(kCoin, 101), Item(kGem, 1), Item(501, 0), Item(502, 0)});
    ASSERT_EQ(tips->Rows().size(), 5u);
    EXPECT_FALSE(tips->Rows()[0]->Warning());  // held exactly
    EXPECT_TRUE(tips->Rows()[1]->Warning());   // one more
    EXPECT_EQ(tips->Rows()[1]->rewardCount->color, tips->Rows()[1]->warningColor);
    auto* first = tips->Rows()[0];
    tips->ShowItems({Item(kCoin, 101), Item(kGem, 1), Item(501, 0)});
    ASSERT_EQ(tips->Rows().size(), 3u);
    EXPECT_EQ(tips->Rows()[0], first);  // reused; two rows stay hidden in the pool

    response::ItemChangeInfo gain;  // the server's balance reaches the store: recoloured
    *gain.add_balance() = Item(kCoin, 101);
    ItemChangeHandler::Apply(gain);
    EXPECT_FALSE(tips->Rows()[0]->Warning());
    EXPECT_EQ(tips->Rows()[0]->rewardCount->color, tips->Rows()[0]->normalColor);
    EXPECT_TRUE(tips->Rows()[1]->Warning());
    tips->ShowItems({});
    EXPECT_TRUE(tips->Rows().empty());
    engine::DestroyImmediate(tips->GetGameObject());
}

}  // namespace
}  // namespace shop_test
