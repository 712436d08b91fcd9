// The shop banner inside the purchase dialogs: the first tab of a shop type, its windows with
// visible goods, cells that keep one window item per style, and a payment success closing the host.
#include <gtest/gtest.h>

#include "engine/tween/OutBack.h"
#include "game/homeland/QuickFillUp.h"
#include "game/shop/ShopEvents.h"
#include "game/shop/ShopGoodsSync.h"
#include "game/shop/ui/ShopHelper.h"
#include "game/app/PushRouter.h"
#include "engine/ui/LayoutGroup.h"
#include "game/shop/ui/ShopExBanner.h"
#include "model/Shop.h"
#include "sandbox/game/ShopScenario.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {
namespace {

using sandbox::game::ShopScenario;

// Runs shop banners on data that a scenario server supplies as login pushes through the router.
// The banner turns a shop type into a list of windows, a cell turns a window into an item chosen
// by style name, and the dialog hosts a banner and closes on a purchase event. SetUp registers
// templates under the style names first, because windows and goods are created by those names. The
// goods live in the shared ShopGoodsSync data, so a test changes a view model there and announces
// it with ApplyChange.
class ShopBannerTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        // The part after the underscore is the window's style, and the cells use the same string
        // as the key of WindowItems().
        for (const char* style : {"normal", "bundle"})
            engine::Template::Register(std::string("ShopWindows/ShopWindowItem_") + style,
                                       [](engine::GameObject& r) {
                                       r.AddComponent<ShopWindowItemBase>();
                                       auto* fill = r.AddComponent<ShopWindowWidgetAutoFill>();
                                       auto* grid = engine::GameObject::Create("Grid", r.GetTransform())->AddComponent<engine::ui::GridLayoutGroup>();
                                       grid->constraintCount = 3;
                                       fill->autoFillGrid = engine::Ref<engine::ui::GridLayoutGroup>(grid);
                                   });
        for (const char* style : {"normal", "bundle", "free"})
            engine::Template::Register(std::string("ShopGoods/GoodsItem_") + style, [](engine::GameObject& r) { r.AddComponent<ShopGoodsItemBase>(); });
        engine::Template::Register("Dialog/QuickFillUpDialog", [](engine::GameObject& r) {
            auto* dialog = r.AddComponent<QuickFillUpDialog>();
            auto* banner = engine::GameObject::Create("ExBanner", r.GetTransform())->AddComponent<ShopExBanner>();
            dialog->exBanner = engine::Ref<ShopExBanner>(banner);
        });
        // The pushes bring the tabs, windows and goods. GetWindows and the banner read that data,
        // so it has to be in place before a test builds anything.
        for (const auto& m : server.LoginPushes()) router.Dispatch(m);
        banner = engine::GameObject::Create("Banner")->AddComponent<ShopExBanner>();
    }
    static std::vector<int32_t> WindowIds(const std::vector<ShopWindowPtr>& windows) {
        std::vector<int32_t> ids;
        for (const auto& w : windows) ids.push_back(w->WindowId);
        return ids;
    }
    static ShopWindowPtr Window(int32_t id) {
        // Searches tabs 1 to 3 and returns null for an id found in none of them, which the cell
        // test relies on with 999.
        for (int32_t tab : {1, 2, 3})
            for (const auto& w : ShopHelper::GetWindows(tab))
                if (w->WindowId == id) return w;
        return nullptr;
    }

    ShopScenario server;
    PushRouter router;
    ShopExBanner* banner = nullptr;
};

TEST_F(ShopBannerTest, OnlyTheFirstTabOfTheTypeWithVisibleGoods) {
    banner->SetShopType(ShopTabType::MainShop);  // tabs 1 and 2: only tab 1's windows
    EXPECT_EQ(WindowIds(banner->Windows()), (std::vector<int32_t>{101, 102}));
    EXPECT_TRUE(banner->GetGameObject()->ActiveSelf());
    banner->SetShopType(ShopTabType::None);  // leaves the shown banner as it was
    EXPECT_EQ(WindowIds(banner->Windows()), (std::vector<int32_t>{101, 102}));
    EXPECT_TRUE(banner->GetGameObject()->ActiveSelf());
    banner->SetShopType(ShopTabType::GoldLack);  // no tab: hidden, the windows kept
    EXPECT_FALSE(banner->GetGameObject()->ActiveSelf());
    EXPECT_EQ(WindowIds(banner->Windows()), (std::vector<int32_t>{101, 102}));

    // The bundle window's only goods vanishes: left out of the next build.
    ShopGoodsSync::GetData().ViewModelDict.At(ShopScenario::kBundleGoods)->Destroy = 1;
    // The message reports no purchases left for these goods. Together with the Destroy flag set
    // before it, that takes window 102 out of the next list and leaves 101.
    response::GoodsChangeResp change;
    (*change.mutable_goodsbuyleft())[ShopScenario::kBundleGoods] = 0;
    ShopGoodsSync::ApplyChange(change);
    banner->SetShopType(ShopTabType::MainShop);
    EXPECT_EQ(WindowIds(banner->Windows()), (std::vector<int32_t>{101}));
}

TEST_F(ShopBannerTest, ACellKeepsOneItemPerStyleAndDropsAWindowWithoutGoods) {
    auto* cell = engine::GameObject::Create("Cell")->AddComponent<ShopWindowContainerOsa>();
    cell->Setup(Window(101), 0);
    ASSERT_EQ(cell->WindowItems().size(), 1u);
    // The pointer identifies the item: after the detour through the other style, the same address
    // shows that it was reused and not rebuilt.
    ShopWindowItemBase* normal = cell->WindowItems().at("normal");
    EXPECT_EQ(normal->GoodsItems().size(), 3u);
    cell->Setup(Window(102), 1);  // another style: the first kept, hidden
    ASSERT_EQ(cell->WindowItems().size(), 2u);
    EXPECT_FALSE(normal->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(cell->WindowItems().at("bundle")->GetGameObject()->ActiveSelf());
    cell->Setup(Window(101), 0);  // back: the kept item again
    EXPECT_EQ(cell->WindowItems().at("normal"), normal);
    EXPECT_TRUE(normal->GetGameObject()->ActiveSelf());

    // The bundle's last goods goes: its item is destroyed; the other stays.
    ShopGoodsSync::GetData().ViewModelDict.At(ShopScenario::kBundleGoods)->Destroy = 1;
    response::GoodsChangeResp change;
    (*change.mutable_goodsbuyleft())[ShopScenario::kBundleGoods] = 0;
    // No Setup follows, so the cell has to react to the change by itself. The flag and the zero
    // count must therefore be in place before this call.
    ShopGoodsSync::ApplyChange(change);
    EXPECT_EQ(cell->WindowItems().size(), 1u);
    EXPECT_EQ(cell->WindowItems().count("normal"), 1u);
    cell->Setup(Window(999), 0);  // unknown: nothing
}

TEST_F(ShopBannerTest, APaymentSuccessClosesTheHostOnceAndPopsTheGridIn) {
    bus.Publish(PurchaseVerifiedEvent{ShopScenario::kMoneyGoods});  // no action: nothing
    // Around zero, a comparison by units in the last place rejects even a tiny rounding remainder,
    // so the start of the curve gets an absolute tolerance, while its end can be compared with
    // EXPECT_FLOAT_EQ.
    EXPECT_NEAR(engine::tween::OutBack(0, 0.8f), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(engine::tween::OutBack(1, 0.8f), 1.0f);
    EXPECT_GT(engine::tween::OutBack(0.7f, 0.8f), 1.0f);  // the overshoot

    // A lack of 50 coins is enough for TryShowRecommendedGoods to open the dialog, whose banner is
    // then already set to a shop type.
    QuickFillUp::ItemSet lack;
    lack[ShopScenario::kCoin] = 50;
    ASSERT_TRUE(QuickFillUp::TryShowRecommendedGoods(lack));
    auto* dialog = Top<QuickFillUpDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->exBanner.Get(), nullptr);
    EXPECT_EQ(dialog->exBanner->ShopType(), ShopTabType::MainShop);  // the server's recommended tab
    EXPECT_EQ(WindowIds(dialog->exBanner->Windows()), (std::vector<int32_t>{101, 102}));
    int closed = 0;
    dialog->dialogContext->onCloseAction = [&closed] { ++closed; };
    bus.Publish(PurchaseVerifiedEvent{ShopScenario::kMoneyGoods});  // still popping in: stays
    EXPECT_EQ(closed, 0);
    // Three ticks of 0.1 s take the dialog past its pop-in, after which the same event does close
    // it.
    for (int i = 0; i < 3; ++i) player_->Tick(0.1f);
    bus.Publish(PurchaseVerifiedEvent{ShopScenario::kMoneyGoods});
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Top<QuickFillUpDialog>(), nullptr);
    // Published before another frame runs, so the closed dialog must already ignore the event;
    // otherwise the callback would count 2.
    bus.Publish(PurchaseVerifiedEvent{ShopScenario::kMoneyGoods});
    EXPECT_EQ(closed, 1);
    player_->Tick(0.1f);
}

}  // namespace
}  // namespace shop_test
