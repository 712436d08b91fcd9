#pragma once
// A strip of shop windows inside another dialog: the windows of the first tab of one shop type
// that still have visible goods, one per cell of a grid. A payment success runs the host's action
// (its close). Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/eventbus/EventBus.h"
#include "game/shop/ui/ShopPanel.h"
#include "ui/lists/GridAdapterBase.h"

struct PurchaseVerifiedEvent;
using ShopWindowPtr = std::shared_ptr<::Core::Model::Shop::WindowViewModel>;

// One cell: a window item per window style met, the cell's window shown, the others hidden.
class ShopWindowContainerOsa : public engine::Behaviour, public IGridViewItem<ShopWindowPtr> {
public:
    engine::Ref<engine::Transform> tabRectTransform;  // parent of the window items (own object when empty)

    void Awake() override;
    void OnDestroy() override;
    void Setup(ShopWindowPtr window, int itemIndex) override;
    void Init(const ShopWindowPtr& window, PurchaseAction purchase) { ShowWindow(window, std::move(purchase)); }
    void ShowWindow(const ShopWindowPtr& window, PurchaseAction purchase);
    // Hides every item; the style's item, made from its template on first use (none without one).
    ShopWindowItemBase* GetWindowItem(const std::string& styleId);
    const std::map<std::string, ShopWindowItemBase*>& WindowItems() const { return windowItems_; }

private:
    void OnGoods(const EventOnGoodsChange& e);
    std::map<std::string, ShopWindowItemBase*> windowItems_;
    EventHandler<EventOnGoodsChange> onGoods_;
    EventBus* bus_ = nullptr;
};

class ShopExBannerOsa : public GridAdapterBase<ShopWindowPtr> {};

class ShopExBanner : public engine::Behaviour {
public:
    engine::Ref<ShopExBannerOsa> osa;

    void Awake() override;
    void OnDestroy() override;
    void SetShopType(ShopTabType type);
    // Keeps the action, rebuilds and pops the grid in.
    void SetOnPurchaseSuccess(std::function<void()> action);
    // The first tab's windows with visible goods; the banner shows while there are any. Nothing
    // for shop type None; no tab hides it and keeps the windows of the last build.
    void Build();
    // Build, then the windows to the grid.
    void Refresh();
    // The grid's scale from 0 to 1 over 0.4 s, easing out with an overshoot of 0.8.
    void PlayPopIn();
    ShopTabType ShopType() const { return shopType_; }
    const std::vector<ShopWindowPtr>& Windows() const { return windows_; }

private:
    void OnTabs(const ShopTabsUpdatedEvent& e);
    void OnPaid(const PurchaseVerifiedEvent& e);

    ShopTabType shopType_ = ShopTabType::None;
    std::function<void()> onPurchaseSuccess_;
    std::vector<ShopWindowPtr> windows_;
    EventHandler<ShopTabsUpdatedEvent> onTabs_;
    EventHandler<PurchaseVerifiedEvent> onPaid_;
    EventBus* bus_ = nullptr;
};

// A two-state indicator (a page dot): the first object while unselected, the second while selected.
class ShopExBannerSlot : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> imgs[2];
    void SetSelected(bool selected);
};
