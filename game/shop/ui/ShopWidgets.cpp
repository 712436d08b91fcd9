/*
 * Fills small shop views from the model, each coping with display parts that are absent. The tab
 * widgets are initialised again after each build of their tab, so the countdown leaves the
 * countdown centre before it joins anew. The bundle window passes its visible goods to the
 * adapter, which initialises a goods cell whenever the grid sets up a position.
 */
#include "game/shop/ui/ShopWidgets.h"

#include "engine/assets/AssetLoader.h"
#include "engine/base/Format.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/items/ItemAssets.h"
#include "game/shop/ShopChangeHandler.h"
#include "game/shop/ShopGoodsHelper.h"
#include "game/items/ItemKeys.h"
#include "model/Shop.h"
#include "proto/public/public.pb.h"

// ---- tab countdown

void ShopTabWidgetCd::Init(const std::shared_ptr<::Core::Model::Shop::TabViewModel>& tab,
                           const std::vector<std::shared_ptr<::Core::Model::Shop::WindowViewModel>>& windows) {
    // Must run before key_ changes, since leaving needs the key used to join. It also stops the
    // old countdown when the new tab is null or has no refresh time.
    Leave();
    if (!tab) return;
    key_ = "cd_" + std::to_string(tab->TabId);
    // The conditional yields a temporary shared_ptr, which the const reference keeps alive to the
    // end of Init.
    const auto& first = windows.empty() ? nullptr : windows.front();
    if (!first || first->RefreshTs <= 0) {
        if (auto* go = timeObj.Get()) go->SetActive(false);
        return;
    }
    if (auto* go = timeObj.Get()) go->SetActive(true);
    const int32_t seconds = ShopWindowItemBase::CountdownSeconds(first->RefreshTs, TimeKit::GetServerTime());
    // Draws at once, so the text is right before the first tick and even without a countdown
    // centre.
    OnTick(seconds);
    if (auto* center = CountDownCenter::DefaultCenter()) {
        center->JoinCountDown(seconds, key_, CountDownCenter::Callback(this, &ShopTabWidgetCd::OnTick));
        joined_ = true;
    }
}

void ShopTabWidgetCd::OnTick(int32_t seconds) {
    // A refresh already past is clamped to 0 seconds and shows "--", which timeKey's format still
    // wraps.
    std::string left = seconds >= 1 ? TimeKit::TimeLeftFormat(seconds) : std::string("--");
    if (!timeKey.empty()) left = engine::Format(engine::Localization::Get(timeKey), left);
    if (auto* text = refreshTime.Get()) text->text = left;
}

void ShopTabWidgetCd::Leave() {
    // Init and OnDestroy both call this, so a widget that never joined, or has already left, does
    // nothing.
    if (!joined_) return;
    joined_ = false;
    if (auto* center = CountDownCenter::DefaultCenter()) center->ExitCountDown(key_, CountDownCenter::Callback(this, &ShopTabWidgetCd::OnTick));
}

void ShopTabWidgetTitle::Init(const std::shared_ptr<::Core::Model::Shop::TabViewModel>& tab,
                              const std::vector<std::shared_ptr<::Core::Model::Shop::WindowViewModel>>&) {
    if (auto* text = titleText.Get(); text && tab) text->text = ShopChangeHandler::GetTabName(tab->TabId);
}

// ---- confirmation reward

void ShopConfirmReward::ShowReward(const public_::Item& item, const std::optional<std::string>& iconName) {
    const int32_t key = ItemKeys::KeyOf(item);
    if (auto* icon = rewardIcon.Get()) {
        std::string name;
        // A given name is used as it is, without the existence check made for the large icon.
        if (iconName) {
            name = *iconName;
        } else {
            const std::string large = ItemAssets::IconKey(key, IconStyle::large);
            name = engine::AssetLoader::Exists(large) ? large : ItemAssets::IconKey(key, IconStyle::normal);
        }
        icon->sprite = std::make_shared<engine::ui::Sprite>();
        icon->sprite->name = name;
    }
    if (auto* text = rewardName.Get()) text->text = ItemAssets::Name(key);
    if (auto* text = rewardCount.Get()) {
        // Set both ways, because the same line may show a type 2 item first and a counted one
        // later.
        text->GetGameObject()->SetActive(item.type() != 2);
        text->text = ItemAssets::CountText(item.count(), CountTextMode::Mul);
    }
}

// ---- bundle window

void BundleVacateAdapter::InternalSetupView(GridViewsHolder<GoodsPtr>* holder, GoodsPtr model, int itemIndex) {
    GridAdapterBase<GoodsPtr>::InternalSetupView(holder, model, itemIndex);
    engine::GameObject* root = holder ? holder->root.Get() : nullptr;
    if (auto* cell = root ? root->GetComponentInChildren<ShopGoodsItemBase>(true) : nullptr) {
        // Index goes in before Init because a numbered icon depends on it: index 2 asks for the
        // variant ending in "_3".
        cell->Index = itemIndex;
        cell->Init(model, purchase);
    }
}

void ShopWindowItemBundleVacate::Init(const std::shared_ptr<::Core::Model::Shop::WindowViewModel>& window, PurchaseAction purchase) {
    // The base Init is not called, so GoodsItems() stays empty and the grid owns the cells. The
    // purchase action reaches the adapter before Fill, as cells copy it during setup.
    window_ = window;
    if (auto* list = adapter.Get()) list->purchase = std::move(purchase);
    Fill();
}

// Refills the whole list, since one change can alter which goods are visible.
void ShopWindowItemBundleVacate::OnGoodsChanged(const GoodsPtr&) { Fill(); }

void ShopWindowItemBundleVacate::Fill() {
    const auto goods = window_ ? ShopGoodsHelper::GetWindowGoods(*window_) : std::vector<GoodsPtr>{};
    if (goods.empty()) {
        // Hides the window but leaves the adapter's old items in place; a later Fill with goods
        // shows it again and replaces them.
        GetGameObject()->SetActive(false);
        return;
    }
    GetGameObject()->SetActive(true);
    if (auto* list = adapter.Get()) list->SetItems(goods);
}
