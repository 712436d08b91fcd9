#pragma once
// The shop's panels, assembled from the synchronised catalogue: a panel shows the tabs of one
// shop type as tab views, each a column of window items, each a grid of goods items. Views are
// made from templates chosen by style id and kept when a rebuild finds the same style. Main
// thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EventBus.h"

namespace Core::Model::Shop {
struct TabViewModel;
struct WindowViewModel;
}  // namespace Core::Model::Shop
namespace Core::Model::ShopGoods {
struct GoodsViewModel;
}
struct ShopTabsEvent;
struct EventOnGoodsChange;

enum class ShopTabType : int32_t {
    None = 0, MainShop = 1, HomeLeft = 2, HomeRight = 3, ShinyLack = 4, GoldLack = 5, PropBuy = 6, DiamondBuy = 7, IapAudit = 8
};

using GoodsPtr = std::shared_ptr<::Core::Model::ShopGoods::GoodsViewModel>;
using PurchaseAction = std::function<void(const GoodsPtr&, const std::string& iconAsset)>;

// One goods: its price ("free" for free goods), discount, count, sold-out state; a tap purchases.
class ShopGoodsItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::ui::Text> discountText;  // the discount in percent ("25" for 2500)
    engine::Ref<engine::ui::Text> countText;     // the headline item's count ("x12.3K")
    engine::Ref<engine::GameObject> soldOutView;
    engine::Ref<engine::GameObject> purchasedView;
    std::string iconAsset;

    void Init(const GoodsPtr& goods, PurchaseAction purchase);
    void Refresh();
    void Click();
    const GoodsPtr& Goods() const { return goods_; }
    const std::string& StyleId() const;

private:
    GoodsPtr goods_;
    PurchaseAction purchase_;
};

// One window: its goods in a grid of `columns`, the last row filled with fillers.
class ShopWindowItemBase : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> goodsContent;  // parent of goods items and fillers (own object when empty)
    int32_t columns = 0;

    void Init(const std::shared_ptr<::Core::Model::Shop::WindowViewModel>& window, PurchaseAction purchase);
    void OnGoodsChanged(const GoodsPtr& goods);
    bool HasVisibleGoods() const;
    const std::string& StyleId() const;
    const std::shared_ptr<::Core::Model::Shop::WindowViewModel>& Window() const { return window_; }
    const std::vector<ShopGoodsItem*>& GoodsItems() const { return goodsItems_; }
    size_t FillerCount() const { return fillers_.size(); }
    // Seconds until the window's refresh, clamped to 0 .. 2^31 - 1.
    static int32_t CountdownSeconds(int64_t refreshTs, int64_t now);
    // The fillers that complete the last row of `count` items in `columns` (none for 0 columns).
    static size_t Fillers(size_t count, int32_t columns);

private:
    engine::Transform* Content();
    void Build();

    std::shared_ptr<::Core::Model::Shop::WindowViewModel> window_;
    PurchaseAction purchase_;
    std::vector<ShopGoodsItem*> goodsItems_;
    std::vector<engine::GameObject*> fillers_;
};

// One tab: a window item per window with visible goods, in configuration order.
class ShopTabView : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> tabRectTransform;  // parent of the window items (own object when empty)
    int32_t TabId = 0;
    std::string StyleId;

    void Init(const std::shared_ptr<::Core::Model::Shop::TabViewModel>& tab, PurchaseAction purchase);
    void OnGoodsChanged(const GoodsPtr& goods);
    const std::vector<ShopWindowItemBase*>& WindowItems() const { return windowItems_; }

private:
    engine::Transform* Content();
    std::vector<std::shared_ptr<::Core::Model::Shop::WindowViewModel>> windowModels_;
    std::vector<ShopWindowItemBase*> windowItems_;
    PurchaseAction purchase_;
};

// A tab's button in the navigation bar.
class TabBtn : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> selectBtn, unSelectBtn;
    engine::Ref<engine::ui::Text> selectText, unSelectText;

    void Init(const std::string& text, std::function<void()> onClick);
    void SetSelected(bool selected);
    bool Selected() const { return selected_; }
    void Click() {
        if (onClick_) onClick_();
    }

private:
    bool selected_ = false;
    std::function<void()> onClick_;
};

class ShopPanelBase : public engine::Behaviour {
public:
    ShopTabType tabType = ShopTabType::MainShop;
    engine::Ref<engine::Transform> content;  // parent of the tab views (own object when empty)

    void Awake() override;
    void OnDestroy() override;
    void Init() { Refresh(); }
    // Rebuilds from the catalogue, keeping views whose style is found again.
    virtual void Refresh();
    const std::vector<ShopTabView*>& TabViews() const { return tabViews_; }

protected:
    engine::Transform* Content();
    std::vector<std::shared_ptr<::Core::Model::Shop::TabViewModel>> tabModels_;
    std::vector<ShopTabView*> tabViews_;

private:
    void OnTabs(const ShopTabsEvent& e);
    void OnGoods(const EventOnGoodsChange& e);
    EventHandler<ShopTabsEvent> onTabs_;
    EventHandler<EventOnGoodsChange> onGoods_;
    EventBus* bus_ = nullptr;
};

// The panel with a navigation bar: one TabBtn per tab that wants one ("ShopTabBtn" template, or a
// plain button), paired by position with the tab views.
class ShopPanel : public ShopPanelBase {
public:
    engine::Ref<engine::Transform> tabBtnContent;

    void Refresh() override;
    // Selects the tab's position and plays the click sound; nothing for an unknown tab.
    void ScrollToTab(int32_t tabId);
    void SelectTab(int32_t position);
    int32_t SelectedIndex() const { return selectedIndex_; }
    const std::vector<TabBtn*>& Buttons() const { return buttons_; }

private:
    std::vector<TabBtn*> buttons_;
    int32_t selectedIndex_ = -1;
};
