/*
 * Fills a grid with the shop windows of one tab and keeps each cell in step with goods changes.
 * Build picks the windows, Refresh hands them to the grid, and each cell turns its window into an
 * item of the matching style, cached by style id. The host sets the shop type first and the
 * purchase action second, since the latter refreshes the grid and plays the pop-in. Bus handlers
 * live from Awake to OnDestroy, so a hidden banner can still react to a tab update and show itself
 * again.
 */
#include "game/shop/ui/ShopExBanner.h"

#include <cmath>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/tween/OutBack.h"
#include "engine/tween/Tween.h"
#include "game/shop/ShopEvents.h"
#include "game/shop/ShopGoodsHelper.h"
#include "game/shop/ui/ShopHelper.h"
#include "game/activities/ActivityEvents.h"
#include "model/Shop.h"

// ---- cell ----

void ShopWindowContainerOsa::Awake() {
    bus_ = ActivityEvents::Bus();
    if (!bus_) return;
    onGoods_ = EventHandler<EventOnGoodsChange>(this, &ShopWindowContainerOsa::OnGoods);
    bus_->Subscribe(onGoods_);
}

void ShopWindowContainerOsa::OnDestroy() {
    // Unsubscribes only while the bus is still the one joined in Awake; a replaced bus never held
    // this handler, and the old pointer must not be followed.
    if (bus_ && bus_ == ActivityEvents::Bus()) bus_->Unsubscribe(onGoods_);
    bus_ = nullptr;
}

void ShopWindowContainerOsa::Setup(ShopWindowPtr window, int) { ShowWindow(window, &ShopHelper::OnGoodsClick); }

// A null window leaves the cell as it was, while a style without a template leaves it blank,
// because GetWindowItem hides the items before it looks one up.
void ShopWindowContainerOsa::ShowWindow(const ShopWindowPtr& window, PurchaseAction purchase) {
    if (!window) return;
    ShopWindowItemBase* item = GetWindowItem(window->StyleId);
    if (!item) return;
    item->GetGameObject()->SetActive(true);
    item->Init(window, std::move(purchase));
    item->GetTransform()->SetAsLastSibling();
}

ShopWindowItemBase* ShopWindowContainerOsa::GetWindowItem(const std::string& styleId) {
    for (auto& [style, item] : windowItems_) item->GetGameObject()->SetActive(false);
    if (auto it = windowItems_.find(styleId); it != windowItems_.end()) return it->second;
    engine::Template t;
    if (!ShopHelper::TryLoadWindowTemplate(styleId, t)) return nullptr;
    engine::Transform* parent = tabRectTransform ? tabRectTransform.Get() : GetTransform();
    engine::GameObject* go = engine::Instantiate(t, parent);
    if (!go) return nullptr;
    auto* item = go->GetComponent<ShopWindowItemBase>();
    if (!item) item = go->AddComponent<ShopWindowItemBase>();
    windowItems_[styleId] = item;
    return item;
}

void ShopWindowContainerOsa::OnGoods(const EventOnGoodsChange& e) {
    // All items take the new goods before the sweep below asks which of them still have something
    // visible.
    for (auto& [style, item] : windowItems_) item->OnGoodsChanged(e.goods);
    for (auto it = windowItems_.begin(); it != windowItems_.end();) {
        if (it->second->HasVisibleGoods()) {
            ++it;
            continue;
        }
        // The object is destroyed before the erase, which drops the pointer to it; erase then
        // returns the next valid iterator.
        engine::DestroyImmediate(it->second->GetGameObject());
        it = windowItems_.erase(it);
    }
}

// ---- banner ----

void ShopExBanner::Awake() {
    bus_ = ActivityEvents::Bus();
    if (!bus_) return;
    onTabs_ = EventHandler<ShopTabsUpdatedEvent>(this, &ShopExBanner::OnTabs);
    onPaid_ = EventHandler<PurchaseVerifiedEvent>(this, &ShopExBanner::OnPaid);
    bus_->Subscribe(onTabs_);
    bus_->Subscribe(onPaid_);
}

void ShopExBanner::OnDestroy() {
    if (bus_ && bus_ == ActivityEvents::Bus()) {
        bus_->Unsubscribe(onTabs_);
        bus_->Unsubscribe(onPaid_);
    }
    bus_ = nullptr;
}

void ShopExBanner::OnTabs(const ShopTabsUpdatedEvent&) { Refresh(); }

void ShopExBanner::OnPaid(const PurchaseVerifiedEvent&) {
    if (onPurchaseSuccess_) onPurchaseSuccess_();  // the host's close: the banner may be gone after it
}

// Only rebuilds the window list; the grid receives it at the next Refresh.
void ShopExBanner::SetShopType(ShopTabType type) {
    shopType_ = type;
    Build();
}

void ShopExBanner::SetOnPurchaseSuccess(std::function<void()> action) {
    onPurchaseSuccess_ = std::move(action);
    Refresh();
    PlayPopIn();
}

void ShopExBanner::Build() {
    if (shopType_ == ShopTabType::None) return;
    const auto tabs = ShopHelper::GetTabs(int32_t(shopType_));
    if (tabs.empty()) {
        GetGameObject()->SetActive(false);
        return;
    }
    windows_.clear();
    for (const auto& window : ShopHelper::GetWindows(tabs.front()->TabId))
        if (ShopGoodsHelper::HasWindowGoods(*window)) windows_.push_back(window);
    GetGameObject()->SetActive(!windows_.empty());
}

void ShopExBanner::Refresh() {
    Build();
    if (auto* grid = osa.Get(); grid && !windows_.empty()) grid->SetItems(windows_);
}

void ShopExBanner::PlayPopIn() {
    ShopExBannerOsa* grid = osa.Get();
    if (!grid) return;
    engine::Transform* t = grid->GetTransform();
    // Zero scale is set at once, so the grid does not stand at full size before the first tween
    // step.
    t->SetLocalScale(engine::Vector3(0, 0, 0));
    engine::Ref<engine::Transform> target(t);
    engine::tween::ToFloat(
        [] { return 0.0f; },
        [target](const float& v) {
            if (auto* tr = target.Get()) {
                // The tween runs linearly because the overshoot curve is applied here; a second
                // ease would bend it twice.
                const float s = engine::tween::OutBack(v, 0.8f);
                tr->SetLocalScale(engine::Vector3(s, s, s));
            }
        },
        1.0f, 0.4f)
        ->SetEase(engine::tween::Ease::Linear)
        .SetLink(grid);
}

void ShopExBannerSlot::SetSelected(bool selected) {
    if (auto* off = imgs[0].Get()) off->SetActive(!selected);
    if (auto* on = imgs[1].Get()) on->SetActive(selected);
}
