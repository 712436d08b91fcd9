/*
 * Shows single goods outside a shop window, choosing the view by item type or by what is left to
 * buy. SetGoods keeps the shared model, which ClickBtn later passes to ShopHelper for the
 * purchase.
 */
#include "game/shop/ui/ShopGoodsDisplays.h"

#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/items/ItemMainType.h"
#include "game/shop/ui/ShopHelper.h"
#include "game/items/ui/PurchaseCostViews.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "model/Shop.h"

void ShopStarResItem::SetItem(const public_::Item& shown) {
    const bool isAnimal = shown.type() == int32_t(ItemMainType::Animal);
    if (auto* view = item.Get()) {
        // Exactly one of the two views is active for an item, and only that one is given the data.
        view->GetGameObject()->SetActive(!isAnimal);
        if (!isAnimal) view->SetItem(shown);
    }
    if (auto* view = animal.Get()) {
        view->GetGameObject()->SetActive(isAnimal);
        if (isAnimal) view->SetItem(shown);
    }
    if (isAnimal)
        for (const auto& star : stars)
            if (auto* go = star.Get()) go->SetActive(false);
}

// Only a BuyLeft of exactly 0 is sold out; a negative value still counts as buyable, and missing
// goods are not sold out.
bool ShopValentinesItem::IsSoldOut() const { return goods && goods->BuyLeft == 0; }

void ShopValentinesItem::SetGoods(const std::shared_ptr<::Core::Model::ShopGoods::GoodsViewModel>& shown) {
    goods = shown;
    // Null goods clear the stored model, which disarms ClickBtn, but the views keep their last
    // content.
    if (!goods) return;
    if (auto* view = item.Get(); view && !goods->DisplayItems.empty()) view->SetItem(goods->DisplayItems.front());
    const bool buyable = goods->BuyLeft != 0;
    if (auto* cost = costView.Get()) {
        cost->ShowPrice(*goods);
        cost->GetGameObject()->SetActive(buyable);
    }
    if (auto* b = btn.Get()) b->interactable = buyable;
    if (auto* mark = purchased.Get()) mark->SetActive(!buyable);
    if (auto* text = btnText.Get()) text->text = engine::Localization::Get(buyable ? "label_purchase" : "label_owned");
}

void ShopValentinesItem::ClickBtn() {
    if (goods) ShopHelper::OnGoodsClick(goods, {});
}
