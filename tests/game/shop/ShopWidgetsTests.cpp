// A tab's refresh countdown (hidden without a refreshing window, formatted by its key, left with
// the widget), a tab button's text, click and red dot, the confirmation's reward line, the bundle window's recycling grid, and the
// spend-items confirmation that acts once per showing.
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/app/RedDotService.h"
#include "game/shop/ShopGoodsSync.h"
#include "game/items/ui/PurchaseCostViews.h"
#include "game/shop/ui/BuyConfirmDialog.h"
#include "game/shop/ui/ShopWidgets.h"
#include "model/Shop.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {
namespace {

using Core::Model::Shop::TabViewModel;
using Core::Model::Shop::WindowViewModel;

// Checks shop widgets one at a time, on object trees each test builds by hand or from a registered
// template, with no server involved. References that a prefab would supply are assigned in the
// test, then the widget is initialised or shown and its texts, active flags, listener counts and
// callbacks are read back. Time moves only through player_->Tick, which drives the countdowns and
// the grid. The countdown center, localisation, red dots and asset tables are shared services, so
// their setup has to come before the widget that reads them.
class WidgetsTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        // The tab countdown runs on timers kept here, so the center has to exist before a widget
        // is initialised.
        center = engine::GameObject::Create("CountDownCenter")->AddComponent<CountDownCenter>();
        engine::Localization::SetText(engine::Localization::CurrentLanguage(), "label_refresh_in", "Refresh in {0}");
        engine::audio::AudioClips::Register(BuyConfirmDialog::kCloseSound, 0.1f);
    }
    // Uses tab 3 and window 31 throughout, which is where the key "cd_3" in the countdown test
    // comes from. A refreshTs of 0 stands for a window that does not refresh.
    static std::shared_ptr<WindowViewModel> Window(int64_t refreshTs, std::vector<int32_t> goods = {}) {
        auto w = std::make_shared<WindowViewModel>();
        w->TabId = 3;
        w->WindowId = 31;
        w->RefreshTs = refreshTs;
        w->GoodsIds = std::move(goods);
        return w;
    }
    CountDownCenter* center = nullptr;
};

TEST_F(WidgetsTest, ATabCountsDownToItsFirstWindowsRefreshAndLeavesWithTheWidget) {
    auto* go = engine::GameObject::Create("TabCd");
    auto* cd = go->AddComponent<ShopTabWidgetCd>();
    cd->timeObj = engine::Ref<engine::GameObject>(engine::GameObject::Create("Time", go->GetTransform()));
    cd->refreshTime = engine::Ref<engine::ui::Text>(cd->timeObj->AddComponent<engine::ui::Text>());
    auto tab = std::make_shared<TabViewModel>();
    tab->TabId = 3;
    const int64_t now = TimeKit::GetServerTime();
    // Two ways to stay hidden: no windows, and a first window without a refresh. In the second,
    // the later window is due in 60 seconds, yet it is not consulted because only the first one
    // counts.
    for (const auto& windows : {std::vector<std::shared_ptr<WindowViewModel>>{}, {Window(0), Window(now + 60)}}) {
        cd->Init(tab, windows);
        EXPECT_FALSE(cd->timeObj->ActiveSelf()) << windows.size();
    }
    cd->Init(tab, {Window(now + 65)});
    EXPECT_TRUE(cd->timeObj->ActiveSelf());
    // No tick has run since Init, so Init itself must write the text; otherwise the label would be
    // stale until the first countdown step.
    EXPECT_EQ(cd->refreshTime->text, TimeKit::TimeLeftFormat(65));  // at once
    cd->timeKey = "label_refresh_in";
    cd->Init(tab, {Window(now + 1)});
    EXPECT_EQ(cd->CountDownKey(), "cd_3");
    EXPECT_EQ(cd->refreshTime->text, "Refresh in " + TimeKit::TimeLeftFormat(1));
    // 25 ticks of 0.1 make 2.5 seconds, well past the one-second countdown, so the text must have
    // reached its ended form, with the dashes still put through the key.
    for (int i = 0; i < 25; ++i) player_->Tick(0.1f);
    EXPECT_EQ(cd->refreshTime->text, "Refresh in --");

    // Started again with 600 seconds, so the timer is still running when the widget is destroyed.
    cd->Init(tab, {Window(now + 600)});
    const CountDownTimer* timer = center->Find("cd_3");
    ASSERT_NE(timer, nullptr);
    // Read before the destruction, so the check compares with the count at that time and does not
    // assume the widget is the only listener.
    const int32_t listening = timer->ListenerCount();
    engine::DestroyImmediate(go);
    // Looked up again because the center may have dropped the timer, and the earlier pointer with
    // it. A missing timer is accepted; one that remains must have lost exactly one listener.
    timer = center->Find("cd_3");
    if (timer) { EXPECT_EQ(timer->ListenerCount(), listening - 1) << "left with the widget"; }
}

TEST_F(WidgetsTest, ATabButtonTakesItsTextOneClickActionAndItsRedDot) {
    auto* go = engine::GameObject::Create("TabBtn");
    auto* btn = go->AddComponent<TabBtn>();
    btn->selectText = engine::Ref<engine::ui::Text>(engine::GameObject::Create("On", go->GetTransform())->AddComponent<engine::ui::Text>());
    btn->unSelectText = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Off", go->GetTransform())->AddComponent<engine::ui::Text>());
    btn->button = engine::Ref<engine::ui::Button>(go->AddComponent<engine::ui::Button>());
    btn->redDot = engine::Ref<engine::GameObject>(engine::GameObject::Create("Dot", go->GetTransform()));
    // Starts hidden, so the dot can be seen later only because the count of 2 switched it on.
    btn->redDot->SetActive(false);
    int stale = 0, first = 0, second = 0;
    btn->button->onClick.Add([&stale] { ++stale; });  // a listener the template left behind

    btn->Init("Gems", [&first] { ++first; });
    // The second Init replaces the first one's action and also binds the red dot key, while the
    // labels set before remain.
    btn->Init("", [&second] { ++second; }, "Shop.Tab.Test");  // an empty text keeps the labels
    EXPECT_EQ(btn->selectText->text, "Gems");
    EXPECT_EQ(btn->unSelectText->text, "Gems");
    EXPECT_FALSE(btn->Selected());
    btn->Click();
    EXPECT_EQ(btn->button->onClick.Count(), 1);
    // One click runs just the latest action: neither the template's listener nor the first Init's
    // action survives, giving 0, 0, 1.
    EXPECT_EQ((std::vector<int>{stale, first, second}), (std::vector<int>{0, 0, 1}));

    RedDotService::Instance().SetCount("Shop.Tab.Test", 2, false);
    EXPECT_TRUE(btn->redDot->ActiveSelf());
    RedDotService::Instance().SetCount("Shop.Tab.Test", 0, false);
    EXPECT_FALSE(btn->redDot->ActiveSelf());
    // The service is a singleton, so its counts would otherwise carry over into the next step and
    // into other tests.
    RedDotService::Instance().Reset();
    engine::DestroyImmediate(go);
    // A change of count after the destruction must not reach the dot's object, which no longer
    // exists.
    RedDotService::Instance().SetCount("Shop.Tab.Test", 1, false);  // the destroyed dot is left alone
    RedDotService::Instance().Reset();
}

TEST_F(WidgetsTest, AConfirmationRewardShowsItsIconNameAndCountUnlessOfTypeTwo) {
    auto asset = std::make_shared<Core::Model::WorldV2::Resource::AssetsModel>();
    asset->icon = "icon_star";
    asset->nameKey = "name_star";
    engine::Localization::SetText(engine::Localization::CurrentLanguage(), "name_star", "Star");
    const auto star = Item(501, 12345);
    // Stored under the key derived from the item itself, the same key by which the reward is
    // expected to find its icon and name.
    ConfigTables::Res->assetsModel.Set(ItemKeys::KeyOf(star), asset);
    auto* go = engine::GameObject::Create("Reward");
    auto* reward = go->AddComponent<ShopConfirmReward>();
    reward->rewardIcon = engine::Ref<engine::ui::Image>(go->AddComponent<engine::ui::Image>());
    reward->rewardName = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Name", go->GetTransform())->AddComponent<engine::ui::Text>());
    reward->rewardCount = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Count", go->GetTransform())->AddComponent<engine::ui::Text>());
    reward->ShowReward(star);
    EXPECT_EQ(reward->rewardIcon->sprite->name, "icon_star");  // no large icon among the assets
    EXPECT_EQ(reward->rewardName->text, "Star");
    // 12345 / 1000 = 12.345, shown with one decimal and the K suffix.
    EXPECT_EQ(reward->rewardCount->text, "x12.3K");
    EXPECT_TRUE(reward->rewardCount->GetGameObject()->ActiveSelf());
    // A copy with the same id and count, so the type alone accounts for the hidden count below.
    auto typeTwo = star;
    typeTwo.set_type(2);
    // The icon passed in takes precedence over icon_star, which is still configured for this item.
    reward->ShowReward(typeTwo, std::string("icon_given"));
    EXPECT_EQ(reward->rewardIcon->sprite->name, "icon_given");
    EXPECT_FALSE(reward->rewardCount->GetGameObject()->ActiveSelf());
}

TEST_F(WidgetsTest, ABundleWindowListsItsGoodsAndHidesWithoutAny) {
    // The grid makes its cells from this template, so it has to be registered before CellPrefab is
    // fetched.
    engine::Template::Register("BundleCell", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<ShopGoodsItemBase>();
    });
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>()->size = {1080, 1920};
    canvas->AddComponent<engine::ui::RectTransform>();
    auto* go = engine::GameObject::Create("Window", canvas->GetTransform());
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    // With both anchors on the same point, sizeDelta is the actual size, so the window measures
    // 400 by 400.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->sizeDelta = {400, 400};
    auto* vp = engine::GameObject::Create("Viewport", go->GetTransform())->AddComponent<engine::ui::RectTransform>();
    vp->anchorMin = {0, 0};
    vp->anchorMax = {1, 1};
    // The viewport's anchors span its parent, so a zero delta makes it exactly as large as the
    // window. Without a real size the grid would have no area in which to show cells.
    vp->sizeDelta = {0, 0};
    auto* grid = go->AddComponent<BundleVacateAdapter>();
    grid->_Params.viewport = engine::Ref<engine::ui::RectTransform>(vp);
    grid->_Params.CellPrefab = engine::Template::Get("BundleCell");
    grid->_Params.cellWidth = 100;
    auto* window = go->AddComponent<ShopWindowItemBundleVacate>();
    window->adapter = engine::Ref<BundleVacateAdapter>(grid);
    // Gives the new components a frame to start before the window hands data to the grid.
    player_->Tick(0.02f);

    response::ShopGoodsResp resp;
    *resp.add_goods() = Goods(1, kCoin, 10);
    *resp.add_goods() = Goods(2, kCoin, 20);
    // Goods 1 and 2 become known here, while 7 and 8 do not. The first Init therefore finds
    // nothing to list and hides the window, and the second has to show it again.
    ShopGoodsSync::ApplyGoods(resp);
    window->Init(Window(0, {7, 8}), nullptr);  // none of its goods known
    EXPECT_FALSE(go->ActiveSelf());
    window->Init(Window(0, {2, 1}), nullptr);
    ASSERT_TRUE(go->ActiveSelf());
    // The grid creates its visible cells while ticking, so the cell checks need this frame.
    player_->Tick(0.02f);
    ASSERT_EQ(grid->Data->size(), 2u);
    // The window's own order is kept: it lists 2 before 1, although 1 arrived first.
    EXPECT_EQ((*grid->Data)[0]->GoodsId, 2);
    auto* cell = grid->GetVisibleHolderByCond<ShopGoodsItemBase>([](const GoodsPtr&) { return true; });
    (void)cell;
    auto* shown = go->GetComponentInChildren<ShopGoodsItemBase>(true);
    ASSERT_NE(shown, nullptr);
    // A cell that exists but has no goods would mean it was created without being bound to its
    // data.
    ASSERT_NE(shown->Goods(), nullptr);
}

TEST_F(WidgetsTest, TheSpendConfirmationActsOncePerShowingAndItsCloseRunsNothing) {
    BuyConfirmDialog::RegisterTemplate();
    // One round for each way out of the dialog, with a new context each time so that the counters
    // start from 0.
    for (bool confirm : {true, false}) {
        auto context = std::make_shared<BuyConfirmContext>();
        context->Text = "Skip the wait?";
        context->Items = {Item(kGem, 5), Item(kCoin, 10)};
        int confirmed = 0, closed = 0;
        // Captures a counter local to this round by reference, so the dialog must be finished with
        // its callbacks before the round ends.
        context->OnConfirm = [&confirmed] { ++confirmed; };
        context->onCloseAction = [&closed] { ++closed; };
        auto* dialog = DialogUtil::ShowDialog<BuyConfirmDialog>(context);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->tipText->text, "Skip the wait?");
        EXPECT_EQ(dialog->resourceCostTips->Rows().size(), 2u);
        // Counted after the dialog is shown, so a sound made by opening it does not enter the
        // comparison.
        const size_t sounds = Sounds().size();
        if (confirm) {
            dialog->ConfirmButtonClick();
            // The repeated call must have no effect, otherwise confirmed and closed would each
            // reach 2.
            dialog->ConfirmButtonClick();
        } else {
            dialog->ClickClose();
            dialog->ClickClose();
        }
        EXPECT_EQ(confirmed, confirm ? 1 : 0);
        // The close action runs once on either way out, confirming included, so code placed there
        // cannot take it to mean that the player declined.
        EXPECT_EQ(closed, 1);
        // Confirming adds no sound, while closing adds exactly one although ClickClose was called
        // twice.
        EXPECT_EQ(Sounds().size(), sounds + (confirm ? 0u : 1u));
        if (!confirm) { EXPECT_EQ(Sounds().back(), BuyConfirmDialog::kCloseSound); }
    }
}

}  // namespace
}  // namespace shop_test
