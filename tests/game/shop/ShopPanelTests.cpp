// The shop panel built from the sandbox server's catalogue: tabs of the panel's type in order,
// buttons for the tabs that want one, views kept across rebuilds, goods items and their states.
#include <gtest/gtest.h>

#include <tuple>

#include "game/shop/ShopEvents.h"
#include "game/shop/ShopGoodsSync.h"
#include "game/shop/ShopTabSync.h"
#include "game/app/PushRouter.h"
#include "engine/ui/LayoutGroup.h"
#include "game/shop/ui/ShopGoodsCells.h"
#include "game/shop/ui/ShopPanel.h"
#include "model/Shop.h"
#include "sandbox/game/ShopScenario.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {
namespace {

using sandbox::game::ShopScenario;

// The panel makes its views from templates found by name, a fixed prefix plus the style id, so a
// style used by the catalogue needs an entry here before the panel is built. These are bare forms
// made in code, holding no more than the parts the tests look at.
void RegisterTemplates() {
    for (const char* style : {"main", "money"})
        engine::Template::Register(std::string("ShopTabs/ShopTabItem_") + style, [](engine::GameObject& r) { r.AddComponent<ShopTabView>(); });
    for (const char* style : {"normal", "bundle"})
        engine::Template::Register(std::string("ShopWindows/ShopWindowItem_") + style,
                                   [](engine::GameObject& r) {
                                       r.AddComponent<ShopWindowItemBase>();
                                       // The filler widget pads a window's last row. It reads its
                                       // column count from the grid, so the grid is given three
                                       // columns and handed over by reference; the two sit on
                                       // different objects, the grid on a child.
                                       auto* fill = r.AddComponent<ShopWindowWidgetAutoFill>();
                                       auto* grid = engine::GameObject::Create("Grid", r.GetTransform())->AddComponent<engine::ui::GridLayoutGroup>();
                                       grid->constraintCount = 3;
                                       fill->autoFillGrid = engine::Ref<engine::ui::GridLayoutGroup>(grid);
                                   });
    // The style is a std::string here, not a const char*, so that the comparison with "bundle"
    // compares text and not addresses. The builder captures it by value because it runs later,
    // when the loop variable is gone.
    for (const std::string style : {"normal", "bundle", "free"})
        engine::Template::Register("ShopGoods/GoodsItem_" + style, [style](engine::GameObject& r) {
            ShopGoodsItemBase* item = style == "bundle" ? r.AddComponent<ShopGoodsBundleGift>() : r.AddComponent<ShopGoodsItemBase>();
            item->priceText = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Price", r.GetTransform())->AddComponent<engine::ui::Text>());
            item->discountText =
                engine::Ref<engine::ui::Text>(engine::GameObject::Create("Discount", r.GetTransform())->AddComponent<engine::ui::Text>());
            item->rewardCount = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Count", r.GetTransform())->AddComponent<engine::ui::Text>());
            item->soldOutView = engine::Ref<engine::GameObject>(engine::GameObject::Create("SoldOut", r.GetTransform()));
        });
}

// Fixture for a panel that is already built from the login pushes. The scenario supplies the
// messages, the router carries them into the tab and goods stores, and the panel reads the stores.
// Tests then change the stores and look at the views again.
class ShopPanelTest : public ShopTest {
protected:
    // The order counts: the templates must be registered and the stores filled before Init, which
    // builds the views from both. With the pushes left until later, Init would find an empty
    // catalogue.
    void SetUp() override {
        ShopTest::SetUp();
        RegisterTemplates();
        for (const auto& m : server.LoginPushes()) router.Dispatch(m);
        panel = engine::GameObject::Create("ShopPanel")->AddComponent<ShopPanel>();
        panel->Init();
    }
    // The ids in the order of the panel's views, so a comparison with a list checks the order as
    // well as the set of tabs.
    std::vector<int32_t> TabIds() const {
        std::vector<int32_t> ids;
        for (auto* v : panel->TabViews()) ids.push_back(v->TabId);
        return ids;
    }
    // Searches the views as they are at the moment of the call and gives null when no cell shows
    // the goods. Tests call it again after a change instead of keeping the pointer, since a
    // rebuild may drop the cell. Inside this fixture the name hides the free function Item(key,
    // count), which is why the tests below write shop_test::Item for amounts.
    ShopGoodsItemBase* Item(int32_t goodsId) {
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
    // The first login push is the tab list, and this test and others below depend on that
    // position. Parsing it afresh gives a copy that can be edited without touching the scenario.
    ASSERT_TRUE(fewer.ParseFromString(server.LoginPushes()[0].data()));
    // The arguments are a start index and a count: one entry from index 1, which holds tab 2.
    fewer.mutable_tabs()->DeleteSubrange(1, 1);  // tab 2 gone
    ShopTabSync::ApplyTabs(fewer);              // the panel hears of it on the bus
    EXPECT_EQ(TabIds(), (std::vector<int32_t>{1}));
    EXPECT_EQ(panel->TabViews()[0], first);

    panel->ScrollToTab(99);  // unknown: nothing
    EXPECT_EQ(panel->SelectedIndex(), 0);
    // The list of sounds is compared whole, so this also shows that the rebuilds and the scroll to
    // an unknown tab above made no sound; the click accounts for the single entry.
    panel->Buttons()[0]->Click();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"SFX_Pop_Bubble_Single_1"}));
}

// Switches tab 2's navbar flag on, off and on again, applying the same message after each edit.
// The button count follows 2, 1, 2, while the button taken away is hidden and kept for the next
// time it is needed.
TEST_F(ShopPanelTest, ButtonsFollowTheNavbarTabsAndWaitHiddenWhenNotNeeded) {
    response::ShopTabResp tabs;
    ASSERT_TRUE(tabs.ParseFromString(server.LoginPushes()[0].data()));
    for (auto& tab : *tabs.mutable_tabs()) tab.set_displaynavbar(1);
    ShopTabSync::ApplyTabs(tabs);
    ASSERT_EQ(panel->Buttons().size(), 2u);
    // Kept across the next two rebuilds. The pointer stays usable because the button is
    // deactivated and not destroyed, and comparing it at the end proves the reuse.
    TabBtn* second = panel->Buttons()[1];
    tabs.mutable_tabs(1)->set_displaynavbar(0);
    ShopTabSync::ApplyTabs(tabs);
    ASSERT_EQ(panel->Buttons().size(), 1u);
    EXPECT_FALSE(second->GetGameObject()->ActiveSelf());
    tabs.mutable_tabs(1)->set_displaynavbar(1);
    ShopTabSync::ApplyTabs(tabs);
    ASSERT_EQ(panel->Buttons().size(), 2u);
    EXPECT_EQ(panel->Buttons()[1], second);  // the same button again
    EXPECT_TRUE(second->GetGameObject()->ActiveSelf());
}

// Takes goods from on sale to sold out and then to gone. What happens at a remaining count of 0
// depends on the goods' Destroy flag: without it the cell stays and shows its sold-out view, with
// it the cell goes, and an emptied window or tab follows.
TEST_F(ShopPanelTest, GoodsItemsPricesDiscountsAndSoldOut) {
    ASSERT_NE(Item(ShopScenario::kBundleGoods), nullptr);
    EXPECT_EQ(Item(ShopScenario::kBundleGoods)->discountText->text, "25");
    EXPECT_EQ(Item(ShopScenario::kCoinGoods)->priceText->text, "100");
    EXPECT_EQ(Item(ShopScenario::kMoneyGoods)->priceText->text, "$ -");  // until the store answers
    EXPECT_FALSE(Item(ShopScenario::kCoinGoods)->soldOutView->ActiveSelf());

    // Sold out without Destroy: listed, still priced, shown as sold out.
    response::GoodsChangeResp change;
    (*change.mutable_goodsbuyleft())[ShopScenario::kCoinGoods] = 0;
    // Applying the change updates the store and the panel hears of it, with no Refresh by the
    // test. The cell is looked up again afterwards, as the rebuild decides what is still listed.
    ShopGoodsSync::ApplyChange(change);
    ASSERT_NE(Item(ShopScenario::kCoinGoods), nullptr);
    EXPECT_TRUE(Item(ShopScenario::kCoinGoods)->soldOutView->ActiveSelf());
    EXPECT_EQ(Item(ShopScenario::kCoinGoods)->priceText->text, "100");

    // The bundle window's last goods, sold out and vanishing: the window goes.
    ShopGoodsSync::GetData().ViewModelDict.At(ShopScenario::kBundleGoods)->Destroy = 1;
    (*change.mutable_goodsbuyleft())[ShopScenario::kBundleGoods] = 0;
    // The message still holds the coin goods' 0 from before, so both entries are applied. The coin
    // goods stay listed because their Destroy flag is not set; the bundle leaves, and one of the
    // first tab's two windows remains.
    ShopGoodsSync::ApplyChange(change);
    EXPECT_EQ(panel->TabViews()[0]->WindowItems().size(), 1u);
    // The money tab's only goods: the tab is hidden but kept.
    ShopGoodsSync::GetData().ViewModelDict.At(ShopScenario::kMoneyGoods)->Destroy = 1;
    // A fresh message, so this step concerns the money goods alone and does not repeat the earlier
    // entries.
    response::GoodsChangeResp money;
    (*money.mutable_goodsbuyleft())[ShopScenario::kMoneyGoods] = 0;
    ShopGoodsSync::ApplyChange(money);
    // Index 1 is still valid here: a tab without goods keeps its view and is switched off. A tab
    // missing from the server's list, as in the first test, loses its place in the list of views.
    EXPECT_FALSE(panel->TabViews()[1]->GetGameObject()->ActiveSelf());
}

// Checks the pure calculations without a panel or a server. Fillers complete the last row: 7 goods
// in 3 columns leave one in the third row, so 2 are added, while 6 fill two rows exactly. No goods
// need no fillers, and 0 columns must give 0 and not a division by zero.
TEST(ShopWindowTest, FillersCountdownsAndCounts) {
    for (auto [count, columns, fillers] : std::vector<std::tuple<size_t, int32_t, size_t>>{
             {7, 3, 2}, {6, 3, 0}, {1, 3, 2}, {0, 3, 0}, {5, 0, 0}})
        EXPECT_EQ(ShopWindowWidgetAutoFill::Fillers(count, columns), fillers) << count << " in " << columns;
    EXPECT_EQ(ShopWindowItemBase::CountdownSeconds(1'700'003'600, 1'700'000'000), 3600);
    // The arguments are the end time and the present time. 2 to the power of 40 seconds does not
    // fit in 32 bits; cut down to its low 32 bits it would be 0 and a window far from its end
    // would look finished, so the result stops at the largest int32 value.
    EXPECT_EQ(ShopWindowItemBase::CountdownSeconds(int64_t(1) << 40, 0), 2147483647);  // no wrap
    // An end time in the past gives 0, not a negative number of seconds.
    EXPECT_EQ(ShopWindowItemBase::CountdownSeconds(0, 1'700'000'000), 0);
}

}  // namespace
}  // namespace shop_test

#include "game/items/ItemChangeHandler.h"
#include "game/items/ui/PurchaseCostViews.h"

namespace shop_test {
namespace {

// Follows cost rows through the changes that can recolour them: a new list, a gain reported by the
// server, a change while hidden, and the end of the view. A row warns while the amount held is
// below the amount it asks for.
TEST_F(ShopTest, CostRowsWarnWhileShortAndRecolourOnGain) {
    auto* tips = engine::GameObject::Create("Costs")->AddComponent<ResourceCostTips>();
    Hold(kCoin, 100);
    // With 100 coins held, a cost of 100 is met and a cost of 101 is not. The same item may appear
    // in two rows, so rows go by position and not by item key.
    tips->ShowItems({Item(kCoin, 100), Item(kCoin, 101), Item(kGem, 1), Item(501, 0), Item(502, 0)});
    ASSERT_EQ(tips->Rows().size(), 5u);
    EXPECT_FALSE(tips->Rows()[0]->Warning());  // held exactly
    EXPECT_TRUE(tips->Rows()[1]->Warning());   // one more
    EXPECT_EQ(tips->Rows()[1]->rewardCount->color, tips->Rows()[1]->warningColor);
    auto* first = tips->Rows()[0];
    // Going from five costs to three takes the first three rows again with new contents. Row 0
    // asked for 100 coins before and now asks for 101, so it has to be judged anew and must not
    // keep its old colour.
    tips->ShowItems({Item(kCoin, 101), Item(kGem, 1), Item(501, 0)});
    ASSERT_EQ(tips->Rows().size(), 3u);
    EXPECT_EQ(tips->Rows()[0], first);  // reused; two rows stay hidden in the pool

    response::ItemChangeInfo gain;  // the server's balance reaches the store: recoloured
    *gain.add_balance() = Item(kCoin, 101);
    // The coin row asks for 101 and the balance is now 101, so equality clears the warning without
    // another ShowItems. The gem row keeps its warning, as the gain says nothing about gems.
    ItemChangeHandler::Apply(gain);
    EXPECT_FALSE(tips->Rows()[0]->Warning());
    EXPECT_EQ(tips->Rows()[0]->rewardCount->color, tips->Rows()[0]->normalColor);
    EXPECT_TRUE(tips->Rows()[1]->Warning());
    // Hiding the view must not end its listening. Otherwise the gem row would still show a warning
    // when the view comes back, although the gem arrived in the meantime.
    tips->GetGameObject()->SetActive(false);
    Hold(kGem, 1);  // any change of the stores, also while hidden
    EXPECT_FALSE(tips->Rows()[1]->Warning());
    tips->GetGameObject()->SetActive(true);
    tips->ShowItems({});
    EXPECT_TRUE(tips->Rows().empty());
    // There is no assertion after this. The change that follows would call into a destroyed object
    // if the view had left its handler registered, so reaching the end of the test is the check.
    engine::DestroyImmediate(tips->GetGameObject());
    Hold(kGem, 0);  // the destroyed view hears nothing
}

}  // namespace
}  // namespace shop_test

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace shop_test {
namespace {

// Three tabs with buttons, 600, 300 and 400 high, in a 500-high view port: the content scrolls
// 0..800.
class ShopScrollTest : public ShopTest {
protected:
    // Builds the scroll scene by hand in a fixed order: the stores first, then the scroll view,
    // then the scroller and the panel with their references set, then Init. The tab views get
    // their places last, as they do not exist before Init.
    void SetUp() override {
        ShopTest::SetUp();
        RegisterTemplates();
        auto pushes = server.LoginPushes();
        response::ShopTabResp tabs;
        ASSERT_TRUE(tabs.ParseFromString(pushes[0].data()));
        // Tab 2 has no button in the scenario's catalogue. With its navbar flag set, button
        // positions and tab positions are the same, which the tests rely on when they use one
        // index for both.
        tabs.mutable_tabs(1)->set_displaynavbar(1);
        auto* third = tabs.add_tabs();
        *third = tabs.tabs(0);
        // The third tab is a copy of the first, so it has the right shop type and goods that
        // exist. It needs a tab id of its own, and its windows are shifted by 300 so that they do
        // not share ids with the first tab's windows.
        third->set_tabid(4);
        for (auto& w : *third->mutable_windows()) w.set_windowid(w.windowid() + 300);
        // The loop starts at 1 because push 0 is the unedited tab list; the edited one takes its
        // place in the call below. The goods are in the store by then.
        for (size_t i = 1; i < pushes.size(); ++i) router.Dispatch(pushes[i]);
        ShopTabSync::ApplyTabs(tabs);

        auto* port = engine::GameObject::Create("ViewPort");
        viewPort = engine::ui::RectTransform::Of(port);
        viewPort->sizeDelta = {400, 500};
        auto* contentGo = engine::GameObject::Create("Content", port->GetTransform());
        content = engine::ui::RectTransform::Of(contentGo);
        // With anchors and pivot at the top centre, the content's anchored y is the distance
        // scrolled: 0 shows the top and 600 puts the point 600 below the top at the view port's
        // upper edge. The expected positions in the tests are read this way.
        content->anchorMin = content->anchorMax = content->pivot = {0.5f, 1.0f};
        // 1300 is the sum of the three tab heights, 600, 300 and 400. Less the view port's 500, it
        // leaves the scroll range of 800.
        content->sizeDelta = {400, 1300};
        scroll = port->AddComponent<engine::ui::ScrollRect>();
        scroll->viewport = viewPort;
        scroll->content = content;

        auto* go = engine::GameObject::Create("ShopPanel");
        auto* scroller = go->AddComponent<ScrollWithTabComponent>();
        scroller->content = engine::Ref<engine::ui::RectTransform>(content);
        scroller->viewPort = engine::Ref<engine::ui::RectTransform>(viewPort);
        scroller->scrollView = engine::Ref<engine::ui::ScrollRect>(scroll);
        panel = go->AddComponent<ShopPanel>();
        // The panel gets its scroller and content before Init, so that the views are created under
        // the content that scrolls and the buttons are able to drive the scroll.
        panel->scrollWithTabComponent = engine::Ref<ScrollWithTabComponent>(scroller);
        panel->content = engine::Ref<engine::Transform>(contentGo->GetTransform());
        panel->Init();
        ASSERT_EQ(panel->TabViews().size(), 3u);
        // Places the tabs one below the other without waiting for a layout pass. Since y grows
        // upwards, the offsets are negative: 0, -600 and -900. The scroll targets and the
        // selection limits follow from these numbers.
        float top = 0;
        const float heights[] = {600, 300, 400};
        for (size_t i = 0; i < 3; ++i) {
            const float height = heights[i];
            auto* r = engine::ui::RectTransform::Of(panel->TabViews()[i]->GetGameObject());
            r->anchorMin = r->anchorMax = r->pivot = {0.5f, 1.0f};
            r->anchoredPosition = {0, -top};
            r->sizeDelta = {400, height};
            top += height;
        }
        player_->Tick(0.01f);  // the scroller binds to the scroll view
    }
    // Runs frames of 0.05 s until the time is reached. The float sum can round so that one frame
    // more is run, so callers ask for comfortably more time than a scroll takes and do not depend
    // on an exact count.
    void Frames(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) player_->Tick(0.05f);
    }
    // Despite the name, y is the position to scroll to and not a distance from the present one.
    // The step table of the selection test gives absolute positions.
    void ScrollBy(float y) { scroll->SetContentAnchoredPosition({0, y}); }
    // One flag per visible button in order. Comparing the whole list shows that the new button is
    // lit and that the old one went out.
    std::vector<bool> Highlighted() const {
        std::vector<bool> out;
        for (auto* b : panel->Buttons()) out.push_back(b->Selected());
        return out;
    }

    ShopScenario server;
    PushRouter router;
    ShopPanel* panel = nullptr;
    engine::ui::RectTransform *viewPort = nullptr, *content = nullptr;
    engine::ui::ScrollRect* scroll = nullptr;
};

// A click has two effects at different times: the selection and the highlight change within the
// call, while the content travels over the next frames. The test looks at both, at a scroll in
// progress, at a target beyond the end of the content and at a scroll asked for by tab id.
TEST_F(ShopScrollTest, AButtonSelectsAtOnceAndScrollsTheTabToTheTopOrTheEnd) {
    ASSERT_EQ(panel->Buttons().size(), 3u);
    EXPECT_EQ(Highlighted(), (std::vector<bool>{true, false, false}));

    panel->Buttons()[1]->Click();
    EXPECT_EQ(Highlighted(), (std::vector<bool>{false, true, false}));  // at once
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"SFX_Pop_Bubble_Single_1"}));
    EXPECT_TRUE(panel->Scroller()->IsAutoScrolling());
    // Inertia is off while the scroller moves the content, so that the scroll view does not add a
    // movement of its own, and it must be on again once the scroll is over.
    EXPECT_FALSE(scroll->inertia);
    player_->Tick(0.05f);
    player_->Tick(0.2f);
    // A quarter of a second into the scroll the content must be on its way, neither still at 0 nor
    // already at 600; otherwise the drag event below would not fall within a running scroll.
    const float mid = content->anchoredPosition.y;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 600.0f);
    // At y 50 the rule for ordinary scrolling would pick tab 0, so a selection still at 1 shows
    // that the rule is suspended during the programmed scroll. The scroll also goes on to 600 from
    // there.
    ScrollBy(50);  // a drag event during the programmed scroll changes nothing
    EXPECT_EQ(panel->SelectedIndex(), 1);
    Frames(0.6f);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 600.0f);  // the tab's top at the view port's top
    EXPECT_FALSE(panel->Scroller()->IsAutoScrolling());
    EXPECT_TRUE(scroll->inertia);

    panel->Buttons()[2]->Click();
    Frames(0.7f);
    // The third tab's top lies at 900, but the content can scroll no further than 800, so the
    // target is cut to that. The third button stays selected although its tab does not reach the
    // top.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 800.0f);  // as far as the content goes
    EXPECT_EQ(panel->SelectedIndex(), 2);

    // The panel's own scroll waits for the end of the frame; an unknown tab does nothing.
    panel->ScrollToTab(1);
    // ScrollToTab takes a tab id and SelectedIndex gives a position: id 1 is position 0. The old
    // selection, 2, is still there until the next frame has run, unlike after a click on a button.
    EXPECT_EQ(panel->SelectedIndex(), 2);
    player_->Tick(0.01f);
    EXPECT_EQ(panel->SelectedIndex(), 0);
    Frames(0.7f);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);
    panel->ScrollToTab(99);
    Frames(0.1f);
    EXPECT_EQ(panel->SelectedIndex(), 0);
    EXPECT_FALSE(panel->Scroller()->IsAutoScrolling());
}

TEST_F(ShopScrollTest, ScrollingMovesTheSelectionExceptAtEitherEnd) {
    // A content position and the selection expected after it. The steps depend on their order, as
    // the same stretch gives different answers by direction: 250 still selects tab 0 on the way
    // down, and 200 still selects tab 1 on the way up.
    struct Step {
        float y;
        int32_t selected;
    };
    // Down: tab 1 (top 600, 300 high) is reached once 70 % of it is in view (y > 310); the end
    // (y 800, normalised 0) and the top (0, normalised 1) are ignored. Up: back to tab 0 once the
    // view port's top is within 30 % of it (y < 180).
    for (auto [y, selected] : std::vector<Step>{{100, 0}, {250, 0}, {350, 1}, {800, 1}, {0, 1}, {400, 1}, {200, 1}, {150, 0}}) {
        // The limits come from the layout. Seventy per cent of tab 1 ends at 600 + 210 = 810,
        // which the 500-high view port shows from y 310; thirty per cent of tab 0 is 180. At 800
        // the third tab would qualify too, with its seventy per cent mark at 1180 and the view
        // reaching 1300, so the unchanged 1 there shows that the end is ignored.
        ScrollBy(y);
        EXPECT_EQ(panel->SelectedIndex(), selected) << "at " << y;
    }
    // A rebuild keeps the selected position.
    ScrollBy(350);
    ASSERT_EQ(panel->SelectedIndex(), 1);
    // A rebuild sets up the buttons again and must light the selected one, not fall back to the
    // first.
    panel->Refresh();
    EXPECT_EQ(Highlighted(), (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace shop_test

#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"

namespace shop_test {
namespace {

// Follows one countdown from registration to its end, then a second one that is cut short by
// destroying the window. The centre has to exist before Init, because Init registers the countdown
// with it.
TEST_F(ShopTest, ACountdownWindowTicksUntilFinishedAndLeavesTheCentreWhenDestroyed) {
    auto* center = engine::GameObject::Create("CountDownCenter")->AddComponent<CountDownCenter>();
    engine::Localization::SetText("en", "label_league_finished", "finished");
    auto window = std::make_shared<Core::Model::Shop::WindowViewModel>();
    window->TabId = 4;
    window->WindowId = 401;
    window->StyleId = "countdown";
    // The end is an absolute server time in seconds, so it is derived from the server clock and
    // not given as a duration.
    window->RefreshTs = TimeKit::GetServerTime() + 3;
    auto* go = engine::GameObject::Create("Window");
    auto* item = go->AddComponent<ShopWindowItemHomeValentines>();
    item->refreshTime = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Time", go->GetTransform())->AddComponent<engine::ui::Text>());
    // The window is initialised alone, without a tab, and its view model has no goods. A countdown
    // must work in that state too.
    item->Init(window, nullptr);
    // The key joins a prefix, the style, the tab id and the window id. The ids keep the countdowns
    // of two windows of the same style apart.
    EXPECT_EQ(item->CountDownKey(), "ShopWindowItemHome_countdown_4_401");
    EXPECT_TRUE(center->HasCountDown(item->CountDownKey()));
    EXPECT_TRUE(item->GoodsItems().empty());
    player_->Tick(0.1f);
    const std::string left = item->refreshTime->text;
    // Two texts are accepted because the clock may pass a full second between setting the end time
    // and the first tick, leaving 2 seconds in place of 3.
    EXPECT_TRUE(left == TimeKit::TimeLeftFormat(3) || left == TimeKit::TimeLeftFormat(2)) << left;
    // Forty frames of 0.1 s make 4 s, more than the 3 s of the countdown, so the last update falls
    // after its end.
    for (int i = 0; i < 40; ++i) player_->Tick(0.1f);
    EXPECT_EQ(item->refreshTime->text, "finished");

    // The same view model and window are used again after the countdown has finished. A second
    // Init must register it afresh under the same key.
    window->RefreshTs = TimeKit::GetServerTime() + 60;
    item->Init(window, nullptr);
    ASSERT_TRUE(center->HasCountDown(item->CountDownKey()));
    engine::DestroyImmediate(go);
    // The key is written out because the window component went with its object and can no longer
    // be asked. An entry left behind would keep ticking for a window that is gone.
    EXPECT_FALSE(center->HasCountDown("ShopWindowItemHome_countdown_4_401"));
}

}  // namespace
}  // namespace shop_test

#include "game/shop/ui/ShopDialog.h"

namespace shop_test {
namespace {

// Two other owners of a shop panel, both fed by the stores that the fixture filled. The dialog has
// its panel built when it opens, without the test calling Init on it; the home panel is driven by
// hand and also switches its content off when no tab matches its type.
TEST_F(ShopPanelTest, TheDialogRebuildsOnOpeningAndTheHomePanelHidesWithoutTabs) {
    engine::Template::Register("Dialog/ShopDialog", [](engine::GameObject& r) {
        auto* dialog = r.AddComponent<ShopDialog>();
        auto* inner = engine::GameObject::Create("ShopPanel", r.GetTransform())->AddComponent<ShopPanel>();
        dialog->shopPanel = engine::Ref<ShopPanel>(inner);
    });
    auto* dialog = DialogUtil::ShowDialog<ShopDialog>(std::make_shared<ShopDialogContext>());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->shopPanel->TabViews().size(), 2u);
    EXPECT_EQ(dialog->shopPanel->SelectedIndex(), 0);

    auto* home = engine::GameObject::Create("Home")->AddComponent<ShopHomePanel>();
    auto* content = engine::GameObject::Create("Content", home->GetTransform());
    home->content = engine::Ref<engine::Transform>(content->GetTransform());
    // The type must be set before Init, as it decides which tabs are taken from the shared store.
    // Tab 3, which the main panel leaves out, is the single match here.
    home->tabType = ShopTabType::HomeLeft;  // tab 3
    home->Init();
    EXPECT_EQ(home->TabViews().size(), 1u);
    EXPECT_TRUE(content->ActiveSelf());
    home->tabType = ShopTabType::HomeRight;  // none
    // Refresh reads the type again, so changing the field is enough to move the panel to another
    // set of tabs. With none left, the content is deactivated and no empty frame stays on screen.
    home->Refresh();
    EXPECT_TRUE(home->TabViews().empty());
    EXPECT_FALSE(content->ActiveSelf());
}

}  // namespace
}  // namespace shop_test

#include "engine/ui/Button.h"
#include "game/items/ui/ResStars.h"
#include "game/shop/ui/ShopGoodsCells.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/shop/ui/ShopWidgets.h"
#include "game/gacha/ui/GachaRates.h"
#include "game/animals/ui/AnimalCards.h"
#include "game/animals/ui/AnimalReveal.h"
#include "game/animals/ui/DrawResultDialogs.h"
#include "game/kit/ui/ResCardRarity.h"
#include "game/animals/ui/RewardListDialog.h"
#include "game/kit/ui/OneStarInfo.h"
#include "game/activities/ui/ActivityDialogTemplates.h"
#include "game/items/ui/PurchaseCostViews.h"
#include "game/shop/ui/BuyConfirmDialog.h"

namespace shop_test {
namespace {

// The packaged dialogs of the shop and the draws, read again over the code forms other tests
// register: each builds with its parts wired and its buttons calling their handlers.
TEST_F(ShopPanelTest, ThePackagedShopDialogsBuildWiredAndTheirButtonsAct) {
    ActivityDialogTemplates::Install();
    // A failed ASSERT in a lambda leaves the lambda and not the test. A wrong path is therefore
    // reported with its name and without following the null pointer, and the case goes on with its
    // next line.
    auto click = [](engine::GameObject* root, const char* path) {
        auto* t = root->GetTransform()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        t->GetGameObject()->GetComponent<engine::ui::Button>()->Click();
    };
    // Dialogs closed during the current case, emptied before the next one. Comparing with a list
    // of one shows that the right dialog closed and that it was announced once, even after a
    // second press.
    std::vector<DialogBase*> closed;
    engine::Delegate<void(DialogBase*)> onClosed([&closed](DialogBase* d) { closed.push_back(d); });
    DialogBase::onDialogClosed().Add(onClosed);
    // These counters run on through the cases and are not reset, so the expected numbers depend on
    // the order of the table: more reaches 1 in the confirm dialog, 2 in the draw result and 3 in
    // the single purchase. A case inserted or moved can change the numbers of those after it.
    int confirmed = 0, more = 0, spent = 0, filled = 0;
    // One dialog to test: the packaged template to load, how to open it, and what to check and
    // press. Opening is kept as a function because it must wait until the template is loaded,
    // while the table is filled before the loop starts.
    struct Case {
        const char* name;
        std::function<DialogBase*()> show;
        std::function<void(DialogBase&)> check;
    } cases[] = {
        {"Dialog/ShopDialog", [] { return DialogUtil::ShowDialog<ShopDialog>(std::make_shared<ShopDialogContext>()); },
         [&](DialogBase& d) {
             auto* shop = static_cast<ShopDialog*>(&d);
             ASSERT_TRUE(shop->shopPanel);
             ShopPanel& inner = *shop->shopPanel;
             EXPECT_EQ(inner.TabViews().size(), 2u);
             ASSERT_EQ(inner.Buttons().size(), 1u);
             // Views and buttons made at run time must land in the containers of the packaged
             // form. Comparing parents finds a reference wired to the wrong object, which a check
             // for non-null would miss.
             EXPECT_EQ(inner.Buttons()[0]->GetTransform()->Parent(), d.GetTransform()->Find("ShopPanel/TabBtns"));
             EXPECT_EQ(inner.TabViews()[0]->GetTransform()->Parent(), d.GetTransform()->Find("ShopPanel/Viewport/Content"));
             EXPECT_EQ(inner.SelectedIndex(), 0);
             click(d.GetGameObject(), "Close");
             EXPECT_EQ(closed, std::vector<DialogBase*>{&d});
         }},
        {"Dialog/ShopConfirmDialog",
         [&] {
             auto context = std::make_shared<ShopConfirmContext>();
             context->DisplayItems = {shop_test::Item(kCoin, 5), shop_test::Item(kGem, 1)};
             context->Price = std::make_shared<Core::Model::ShopGoods::GoodsPrice>();
             context->Price->Price = shop_test::Item(kCoin, 100);
             context->OnConfirm = [&confirmed] { ++confirmed; };
             return DialogUtil::ShowDialog<ShopConfirmDialog>(context);
         },
         [&](DialogBase& d) {
             auto* confirm = static_cast<ShopConfirmDialog*>(&d);
             EXPECT_TRUE(confirm->exBanner);
             // The context has no OnMore, so the link is not offered and its text is hidden. The
             // press on it further down must leave the dialog open.
             EXPECT_FALSE(confirm->ShowsMoreLink());
             ASSERT_TRUE(confirm->moreText && confirm->recommend && confirm->rarityView && confirm->resourceCostTips);
             EXPECT_FALSE(confirm->moreText->ActiveSelf());
             EXPECT_FALSE(confirm->recommend->ActiveSelf());
             EXPECT_FALSE(confirm->rarityView->GetGameObject()->ActiveSelf());  // a coin first
             ASSERT_EQ(confirm->RewardRows().size(), 2u);
             for (auto* row : confirm->RewardRows()) EXPECT_EQ(row->GetTransform()->Parent(), d.GetTransform()->Find("Panel/Rewards"));
             // The price of the context becomes one row of the cost view: 100 coins. The rewards
             // are separate rows under another parent.
             ASSERT_EQ(confirm->resourceCostTips->Rows().size(), 1u);
             EXPECT_EQ(confirm->resourceCostTips->Rows()[0]->item.count(), 100);
             click(d.GetGameObject(), "Panel/More");  // no more-offers link: nothing
             EXPECT_TRUE(closed.empty());
             // The first press confirms and closes. The second stands for a fast double tap: the
             // object can still be reached in the same frame, and the purchase must not be
             // confirmed twice.
             click(d.GetGameObject(), "Panel/Confirm");
             click(d.GetGameObject(), "Panel/Confirm");
             EXPECT_EQ(confirmed, 1);
             EXPECT_EQ(closed, std::vector<DialogBase*>{&d});
         }},
        {"Dialog/ShopConfirmDialog",
         [&] {
             auto context = std::make_shared<ShopConfirmContext>();
             context->OnConfirm = [&confirmed] { ++confirmed; };
             context->OnMore = [&more] { ++more; };
             return DialogUtil::ShowDialog<ShopConfirmDialog>(context);
         },
         [&](DialogBase& d) {
             // Following the link closes the dialog, so the confirm press after it finds a closed
             // dialog and must not buy as well.
             click(d.GetGameObject(), "Panel/More");
             click(d.GetGameObject(), "Panel/Confirm");
             EXPECT_EQ(more, 1);
             EXPECT_EQ(confirmed, 1);  // from the case before: the link acted instead
             EXPECT_EQ(closed, std::vector<DialogBase*>{&d});
         }},
        {"Dialog/ShopConfirmDialog",
         [&] {
             auto context = std::make_shared<ShopConfirmContext>();
             context->OnConfirm = [&confirmed] { ++confirmed; };
             return DialogUtil::ShowDialog<ShopConfirmDialog>(context);
         },
         [&](DialogBase& d) {
             auto* confirm = static_cast<ShopConfirmDialog*>(&d);
             ASSERT_TRUE(confirm->frameImage && confirm->bgMask);
             EXPECT_EQ(confirm->frameImage.Get(), d.GetTransform()->Find("Panel"));
             confirm->OnMaskClick();  // a tap beside the panel: closed, nothing bought
             EXPECT_EQ(confirmed, 1);
             EXPECT_EQ(closed, std::vector<DialogBase*>{&d});
         }},
        {"Dialog/CaptureGachaRateDialog", [] { return DialogUtil::ShowDialog<CaptureGachaRateDialog>(std::make_shared<DialogContext>()); },
         [&](DialogBase& d) {
             auto* rates = static_cast<CaptureGachaRateDialog*>(&d);
             ASSERT_TRUE(rates->animalPanel);
             auto& params = rates->animalPanel->Params();
             EXPECT_EQ(params.viewport.Get(), engine::ui::RectTransform::Of(rates->animalPanel->GetGameObject()));
             EXPECT_EQ(params.cellWidth, 140);
             EXPECT_EQ(params.defaultItemSize, 160);
             ASSERT_TRUE(params.CellPrefab.IsValid());
             // Makes one cell from the prefab to see that it carries the component which the list
             // expects on its cells. The copy belongs to no list, so the test destroys it itself.
             auto* cell = engine::Instantiate(params.CellPrefab);
             EXPECT_NE(cell->GetComponent<GachaAnimalItem>(), nullptr);
             engine::DestroyImmediate(cell);
             click(d.GetGameObject(), "Close");
             EXPECT_EQ(closed, std::vector<DialogBase*>{&d});
         }},
        {"Dialog/DrawCardResultDialog",
         [&] {
             auto context = std::make_shared<DrawResultContext>();
             context->Rarity = AnimalRarity::Rare;
             context->OnSkip = [&more] { ++more; };
             return DialogUtil::ShowDialog<DrawCardResultDialog>(context);
         },
         [&](DialogBase& d) {
             auto* reveal = static_cast<DrawCardResultDialog*>(&d);
             ASSERT_TRUE(reveal->animalView && reveal->attrTab && reveal->skipBtn);
             DrawCardAnimalView& view = *reveal->animalView;
             ASSERT_EQ(view.startList.size(), 5u);
             // Five star slots, each with its own background and star. The inequality catches a
             // form in which both references were wired to the same object.
             for (const auto& slot : view.startList) EXPECT_TRUE(slot && slot->bg && slot->star && slot->bg != slot->star);
             ASSERT_TRUE(view.animal3DView && view.rarity && view.uiRoot && view.animalName);
             EXPECT_EQ(view.animal3DView->res3DWrappingPre.size(), 5u);
             EXPECT_TRUE(engine::Template::IsRegistered(view.animal3DView->res3DWrappingPre[4]));
             auto rare = std::make_shared<Core::Model::WorldV2::Resource::AssetsModel>();
             // The badge finds its picture through the model's rarity in the config table. The row
             // is added here so that id 20102 resolves to rarity 2 and thus to the sprite
             // rarity_2.
             rare->rarity = 2;
             ConfigTables::Res->assetsModel.Set(20102, rare);
             view.rarity->Show(20102);
             ASSERT_TRUE(view.rarity->panelImg);
             ASSERT_NE(view.rarity->panelImg->sprite, nullptr);
             EXPECT_EQ(view.rarity->panelImg->sprite->name, "rarity_2");
             EXPECT_FALSE(reveal->skipBtn->ActiveSelf());  // until the reveal runs
             // No reveal runs in this test, so the button is switched on by hand, as it would be
             // by the time a player could press it.
             reveal->skipBtn->SetActive(true);
             click(d.GetGameObject(), "Skip");
             EXPECT_EQ(more, 2);
             EXPECT_EQ(closed, std::vector<DialogBase*>{&d});
         }},
        {"Dialog/UpgradeSingleDialog", [] { return DialogUtil::ShowDialog<UpgradeSingleDialog>(std::make_shared<UpgradeResultContext>()); },
         [&](DialogBase& d) {
             auto* upgrade = static_cast<UpgradeSingleDialog*>(&d);
             ASSERT_TRUE(upgrade->animalView && upgrade->attrTab && upgrade->uiRoot);
             EXPECT_EQ(upgrade->animalView->startList.size(), 5u);
             // The attributes lie under the root that is hidden until the result arrives, so they
             // appear together with the rest of the result and need no switch of their own.
             EXPECT_EQ(upgrade->attrTab->GetTransform()->Parent(), upgrade->uiRoot->GetTransform());
             EXPECT_NE(upgrade->attrTab->attrParent.Get(), nullptr);
             EXPECT_FALSE(upgrade->uiRoot->ActiveSelf());  // until the result arrives
             upgrade->uiRoot->SetActive(true);
             click(d.GetGameObject(), "UiRoot/Confirm");
             EXPECT_EQ(closed, std::vector<DialogBase*>{&d});
         }},
        {"Dialog/RewardListDialog",
         [] {
             auto context = std::make_shared<AnimalRewardListContext>();
             context->Title = "Draw result";
             // The id also serves as the number of stars, so the animal added second has more
             // stars. The list must put it first, which shows that it sorts and does not keep the
             // order of arrival.
             for (int32_t id : {1, 2}) {
                 response::AnimalInfo a;
                 a.set_id(id);
                 a.set_modelid(10102);
                 a.set_star(id);
                 context->Animals.push_back(a);
             }
             return DialogUtil::ShowDialog<RewardListDialog>(context);
         },
         [&](DialogBase& d) {
             auto* list = static_cast<RewardListDialog*>(&d);
             ASSERT_TRUE(list->titleText && list->titleSubText && list->uiBackground && list->animalView);
             EXPECT_EQ(list->titleText->text, "Draw result");
             EXPECT_TRUE(list->uiBackground->ActiveSelf());
             ASSERT_EQ(list->Items().size(), 2u);
             EXPECT_EQ(list->Items()[0]->AnimalId, 2);  // more stars first
             for (RewardListItem* item : list->Items()) {
                 EXPECT_EQ(item->GetTransform()->Parent(), d.GetTransform()->Find("UiRoot/Scroll/Content"));
                 ASSERT_TRUE(item->rarity && item->rarity->image && item->stars);
                 // The star row is compared with the item's own value, so the check holds for both
                 // animals, with 1 and 2 stars, whatever place the sorting gave them.
                 EXPECT_EQ(item->stars->ShownCount(), item->Star);
                 ASSERT_NE(item->rarity->image->sprite, nullptr);
                 EXPECT_EQ(item->rarity->image->sprite->name, "rarity_" + std::to_string(item->Rarity));
             }
             click(d.GetGameObject(), "UiRoot/Confirm");
             EXPECT_EQ(closed, std::vector<DialogBase*>{&d});
         }},
        {"Dialog/BuyConfirmDialog",
         [&] {
             auto context = std::make_shared<BuyConfirmContext>();
             context->Text = "Skip the wait?";
             context->Items = {shop_test::Item(kGem, 5), shop_test::Item(kCoin, 10)};
             context->OnConfirm = [&spent] { ++spent; };
             return DialogUtil::ShowDialog<BuyConfirmDialog>(context);
         },
         [&](DialogBase& d) {
             auto* buy = static_cast<BuyConfirmDialog*>(&d);
             ASSERT_TRUE(buy->tipText && buy->resourceCostTips);
             EXPECT_EQ(buy->tipText->text, "Skip the wait?");
             const auto rows = buy->resourceCostTips->Rows();
             ASSERT_EQ(rows.size(), 2u);
             for (auto* row : rows) EXPECT_EQ(row->GetTransform()->Parent(), d.GetTransform()->Find("Panel/Costs"));
             click(d.GetGameObject(), "Panel/Confirm");
             click(d.GetGameObject(), "Panel/Confirm");
             EXPECT_EQ(spent, 1);
             EXPECT_EQ(closed, std::vector<DialogBase*>{&d});
         }},
        {"Dialog/BuyConfirmDialog",
         [&] {
             auto context = std::make_shared<BuyConfirmContext>();
             context->OnConfirm = [&spent] { ++spent; };
             return DialogUtil::ShowDialog<BuyConfirmDialog>(context);
         },
         [&](DialogBase& d) {
             click(d.GetGameObject(), "Panel/Close");
             EXPECT_EQ(spent, 1);  // the close runs nothing
             EXPECT_EQ(closed, std::vector<DialogBase*>{&d});
         }},
        {"Dialog/QuickFillUpDialog",
         [&] {
             auto context = std::make_shared<QuickFillUpContext>();
             // One lacking item and no costs. The row under the lack container shows the item, and
             // with nothing to pay the confirmation can go straight to the callback.
             context->LackItems = {shop_test::Item(kCoin, 5)};
             context->OnConfirm = [&filled] { ++filled; };
             return DialogUtil::ShowDialog<QuickFillUpDialog>(context);
         },
         [&](DialogBase& d) {
             auto* fill = static_cast<QuickFillUpDialog*>(&d);
             EXPECT_TRUE(fill->exBanner);
             ASSERT_EQ(fill->LackRows().size(), 1u);
             EXPECT_EQ(fill->LackRows()[0]->GetTransform()->Parent(), d.GetTransform()->Find("Panel/Lack"));
             EXPECT_EQ(fill->LackRows()[0]->Key(), kCoin);
             EXPECT_TRUE(fill->costItem);
             click(d.GetGameObject(), "Panel/Confirm");  // no costs left to pay
             click(d.GetGameObject(), "Panel/Confirm");
             EXPECT_EQ(filled, 1);
             EXPECT_EQ(closed, std::vector<DialogBase*>{&d});
         }},
        {"Dialog/QuickFillUpDialog",
         [&] {
             auto context = std::make_shared<QuickFillUpContext>();
             context->OnConfirm = [&filled] { ++filled; };
             return DialogUtil::ShowDialog<QuickFillUpDialog>(context);
         },
         [&](DialogBase& d) {
             click(d.GetGameObject(), "Panel/Close");
             EXPECT_EQ(filled, 1);  // the close runs nothing
             EXPECT_EQ(closed, std::vector<DialogBase*>{&d});
         }},
        {"Dialog/QuickPurSingleDialog",
         [&] {
             auto context = std::make_shared<QuickPurSingleContext>();
             context->OnCollection = [&more] { ++more; };
             return DialogUtil::ShowDialog<QuickPurSingleDialog>(context);
         },
         [&](DialogBase& d) {
             click(d.GetGameObject(), "Panel/Collection");
             EXPECT_EQ(more, 3);
             EXPECT_EQ(closed, std::vector<DialogBase*>{&d});
         }},
        {"Dialog/QuickPurCollectionDialog",
         [] {
             auto context = std::make_shared<QuickPurCollectionContext>();
             context->Title = "Not enough coins";
             // The goods come from the store that the fixture's login pushes filled, so the dialog
             // shows the same view model as the shop panel.
             context->Goods = {ShopGoodsSync::GetData().ViewModelDict.At(ShopScenario::kCoinGoods)};
             return DialogUtil::ShowDialog<QuickPurCollectionDialog>(context);
         },
         [&](DialogBase& d) {
             auto* offers = static_cast<QuickPurCollectionDialog*>(&d);
             ASSERT_TRUE(offers->titleText);
             EXPECT_EQ(offers->titleText->text, "Not enough coins");
             ASSERT_EQ(offers->GoodsItems().size(), 1u);
             // The cell is two levels below the content, with a holder in between, hence the
             // parent of the parent.
             EXPECT_EQ(offers->GoodsItems()[0]->GetTransform()->Parent()->Parent(), d.GetTransform()->Find("Panel/Scroll/Content"));
             click(d.GetGameObject(), "Panel/Close");
             EXPECT_EQ(closed, std::vector<DialogBase*>{&d});
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        closed.clear();
        // Loading comes before opening: the packaged form takes the place of a form registered in
        // code under the same name. This is repeated for each case, also where a name occurs
        // again.
        ASSERT_TRUE(ActivityDialogTemplates::LoadPackaged(c.name));
        DialogBase* d = c.show();
        ASSERT_NE(d, nullptr);
        c.check(*d);
        // One frame between the cases lets work left over from closing run before the next dialog
        // opens.
        player_->Tick(0.01f);
    }
    // The delegate refers to the local list of closed dialogs, so it must leave the shared event
    // before the list goes out of scope.
    DialogBase::onDialogClosed().Remove(onClosed);
}

}  // namespace
}  // namespace shop_test

namespace shop_test {
namespace {

// A widget that counts its Init calls. The window finds it through the interface on its own
// object, so adding the component is enough and nothing has to be registered.
struct CountingWidget : engine::Behaviour, IShopWindowWidget {
    int inits = 0;
    void Init(ShopWindowItemBase&) override { ++inits; }
};

// A window's widgets are those on its object at each rebuild: one added later is initialised, one
// destroyed is not called, also when another takes its place.
TEST_F(ShopPanelTest, AWindowsRebuildInitialisesTheWidgetsItHasNow) {
    ASSERT_FALSE(panel->TabViews().empty());
    ASSERT_FALSE(panel->TabViews()[0]->WindowItems().empty());
    engine::GameObject* window = panel->TabViews()[0]->WindowItems()[0]->GetGameObject();
    auto* first = window->AddComponent<CountingWidget>();
    // The widget was added after the fixture's Init had built the window, so this is the first
    // rebuild that can see it, and the count is 1.
    panel->Refresh();
    EXPECT_EQ(first->inits, 1);
    // The reference turns false when its object is destroyed. A raw pointer could not show this,
    // and the second widget might even be given the same address.
    engine::Ref<CountingWidget> gone(first);
    engine::DestroyImmediate(first);
    auto* second = window->AddComponent<CountingWidget>();
    panel->Refresh();
    EXPECT_FALSE(gone);
    EXPECT_EQ(second->inits, 1);
    panel->Refresh();
    EXPECT_EQ(second->inits, 2);
}

}  // namespace
}  // namespace shop_test

#include "engine/core/Log.h"
#include "tests/ui/TapButton.h"

namespace shop_test {
namespace {

// Goods of the packaged "new_animal" and "skin" styles in the server's catalogue: the shop dialog
// makes their cells from the packaged templates, and a tap on a cell's button does what the cell
// does (the pack pays through the store, the skin announces its press and buys nothing).
TEST_F(ShopPanelTest, PackagedGoodsStylesPickTheirCellsAndTheirButtonsAct) {
    // Ids for two goods that the scenario's catalogue lacks, and for the animal they contain. The
    // goods must be added to the goods list and also to a window, since a panel shows goods
    // through its windows.
    constexpr int32_t kPack = 1101, kSkin = 1102, kFox = 20102;
    // The messages are taken by value so that their data can be replaced. The fixture has already
    // sent the unedited ones; sending this set replaces the catalogue with the extended one.
    for (auto m : server.LoginPushes()) {
        if (m.event() == "game.shop.tab.sync") {
            response::ShopTabResp tabs;
            ASSERT_TRUE(tabs.ParseFromString(m.data()));
            for (auto& tab : *tabs.mutable_tabs())
                for (auto& window : *tab.mutable_windows())
                    if (window.windowid() == 201) {
                        window.add_goodsids(kPack);
                        window.add_goodsids(kSkin);
                    }
            // A push carries its payload as serialised bytes, so the edited message has to be
            // written back before it is sent on.
            m.set_data(tabs.SerializeAsString());
        } else if (m.event() == "game.shop.goods.sync") {
            response::ShopGoodsResp goods;
            ASSERT_TRUE(goods.ParseFromString(m.data()));
            // The two goods share price, rewards, discount and stock and differ in id, style and
            // sku. Different cells and different results of a tap therefore come from those
            // fields.
            for (auto [id, style, sku] : {std::tuple{kPack, "new_animal", "animal_pack"}, std::tuple{kSkin, "skin", ""}}) {
                auto* g = goods.add_goods();
                g->set_id(id);
                g->set_styleid(style);
                g->set_sku(sku);
                *g->mutable_price() = shop_test::Item(ShopScenario::kGem, 10);
                *g->add_rewards() = shop_test::Item(kFox, 1);
                *g->add_rewards() = shop_test::Item(501, 3);
                g->set_discount(25);
                // One left of one: at 0 the goods would count as sold out.
                g->set_buyleft(1);
                g->set_maxcnt(1);
            }
            m.set_data(goods.SerializeAsString());
        }
        router.Dispatch(m);
    }
    ActivityDialogTemplates::Install();
    auto* dialog = DialogUtil::ShowDialog<ShopDialog>(std::make_shared<ShopDialogContext>());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->shopPanel);
    // The fixture's Item() searches the fixture's own panel. The dialog has a panel of its own
    // with its own cells, so the search is repeated over that one.
    auto find = [&](int32_t id) -> ShopGoodsItemBase* {
        for (auto* tab : dialog->shopPanel->TabViews())
            for (auto* window : tab->WindowItems())
                for (auto* item : window->GoodsItems())
                    if (item->Goods()->GoodsId == id) return item;
        return nullptr;
    };
    // The cast checks the component's real class. A cell that fell back to the base class for an
    // unknown style would give null here.
    auto* pack = dynamic_cast<ShopGoodsNewBeatAnimal*>(find(kPack));
    ASSERT_NE(pack, nullptr);
    auto* skin = dynamic_cast<SkinShopItem*>(find(kSkin));
    ASSERT_NE(skin, nullptr);
    // A pack's discount is plain (only a bundle's comes in hundredths).
    ASSERT_TRUE(pack->discountText);
    EXPECT_EQ(pack->discountText->text, "25%");
    EXPECT_EQ(skin->discountText->text, "25%");
    ASSERT_TRUE(pack->mainReward && pack->mainReward->sprite);
    // The main picture is chosen by the id of the first reward, the animal. The second reward,
    // three of item 501, is then the single small cell checked below.
    EXPECT_EQ(pack->mainReward->sprite->name, "icon_animal_half_" + std::to_string(kFox));
    ASSERT_EQ(pack->RewardCells().size(), 1u);  // the items after the animal
    EXPECT_EQ(pack->RewardCells()[0]->GetTransform()->Parent(), pack->GetTransform()->Find("Rewards"));

    int pressed = 0;
    // The skin's press is seen as an event on the bus. The handler holds a reference to the local
    // counter, so it is unsubscribed before the test ends.
    EventHandler<SkinShopItemClickedEvent> onPress([&pressed](const SkinShopItemClickedEvent&) { ++pressed; });
    bus.Subscribe(onPress);
    {
        // The capture is limited to this block, so the payment line it finds belongs to the tap on
        // the pack and not to the skin's tap that follows.
        engine::LogCapture log;
        EXPECT_TRUE(TapButton(pack->GetGameObject(), "Buy"));
        EXPECT_TRUE(log.Contains("[Payment]"));  // through the payment kit (no executor here)
    }
    EXPECT_TRUE(TapButton(skin->GetGameObject(), "Buy"));
    EXPECT_EQ(pressed, 1);
    // No confirm dialog opened and no request went out, so the event is the whole visible effect
    // of the skin's button here.
    EXPECT_EQ(Top<ShopConfirmDialog>(), nullptr);
    EXPECT_TRUE(Requests().empty());  // neither is bought with shop.buy.goods
    bus.Unsubscribe(onPress);
}

}  // namespace
}  // namespace shop_test
