/*
 * Shows a price either as pooled rows of items or as a single store price text. ShowPrice picks
 * the form and FillItems hands the costs to the rows. A change in the watched stores runs
 * RefreshAll, which recolours the rows in use.
 */
#include "game/items/ui/PurchaseCostViews.h"

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/items/ItemStorageAccess.h"
#include "game/items/ItemKeys.h"
#include "model/Shop.h"
#include "platform/pay/PaymentHandler.h"

void ResourceCostItem::SetItem(const public_::Item& cost) {
    item = cost;
    Refresh();
}

void ResourceCostItem::Refresh() {
    // Holding exactly the cost is enough: for a cost of 50, 49 held warns and 50 does not. Worked
    // out before the label check, so Warning() is right even for a row without a text.
    warning_ = ItemStorageAccess::GetCount(ItemKeys::KeyOf(item)) < item.count();
    if (!rewardCount) return;
    rewardCount->color = warning_ ? warningColor : normalColor;
    rewardCount->text = ItemAssets::CountText(item.count(), countDisplayMode);
}

void ResourceCostTips::Awake() {
    watchedStores_ = ItemStorageSet::Player();
    onStoresChanged_ = engine::Delegate<void()>(this, &ResourceCostTips::RefreshAll);
    ItemStorageSetObservers::ViewRegisterAll(watchedStores_, onStoresChanged_, this, true);
}

// Needs the same store set and delegate that Awake registered, which is why both are kept as
// fields.
void ResourceCostTips::OnDestroy() { ItemStorageSetObservers::ViewUnregisterAll(watchedStores_, onStoresChanged_); }

void ResourceCostTips::ShowPrice(const ::Core::Model::ShopGoods::GoodsPrice& price) {
    if (price.SkuPurchase()) {
        // An empty list hides every row and sets the used count to 0. It runs before the label
        // check, so old item costs disappear even when there is no price text.
        FillItems({});
        if (!skuPriceText) return;
        skuPriceText->GetGameObject()->SetActive(true);
        const std::string sku = *price.Sku;
        // The default price fills the label until the callback brings the display price.
        skuPriceText->text = Vantor::Pay::PaymentHandler::GetDefaultDisplayPrice(sku);
        // The answer may come after the label is destroyed; the Ref then turns it into a no-op.
        engine::Ref<engine::ui::Text> label = skuPriceText;
        Vantor::Pay::PaymentHandler::GetDisplayPrice(
            sku, [label](const std::string& text) {
                if (label) label->text = text;
            },
            engine::Ref<engine::Object>(skuPriceText.Get()));
        return;
    }
    if (skuPriceText) skuPriceText->GetGameObject()->SetActive(false);
    FillItems({price.Price});
}

void ResourceCostTips::ShowItems(const std::vector<public_::Item>& items) {
    if (skuPriceText) skuPriceText->GetGameObject()->SetActive(false);
    FillItems(items);
}

void ResourceCostTips::FillItems(const std::vector<public_::Item>& items) {
    engine::Transform* parent = itemParent ? itemParent.Get() : GetTransform();
    // The pool grows but never shrinks: after three costs, a list of one shows the first row and
    // hides the other two for later use.
    while (pool_.size() < items.size()) {
        ResourceCostItem* row = nullptr;
        if (engine::Template::IsRegistered("ResourceCostItem")) {
            if (engine::GameObject* go = engine::Instantiate("ResourceCostItem", parent)) row = go->GetComponent<ResourceCostItem>();
        }
        // Without a usable template row, a bare one with just a count text is built, so each cost
        // still gets its row.
        if (!row) {
            auto* go = engine::GameObject::Create("ResourceCostItem", parent);
            row = go->AddComponent<ResourceCostItem>();
            row->rewardCount = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Count", go->GetTransform())->AddComponent<engine::ui::Text>());
        }
        pool_.push_back(row);
    }
    for (size_t i = 0; i < pool_.size(); ++i) {
        pool_[i]->GetGameObject()->SetActive(i < items.size());
        if (i < items.size()) pool_[i]->SetItem(items[i]);
    }
    used_ = items.size();
}

void ResourceCostTips::RefreshAll() {
    // Hidden rows keep their old item and are left alone until FillItems gives them a new one.
    for (size_t i = 0; i < used_ && i < pool_.size(); ++i) pool_[i]->Refresh();
}

std::vector<ResourceCostItem*> ResourceCostTips::Rows() const {
    return std::vector<ResourceCostItem*>(pool_.begin(), pool_.begin() + std::ptrdiff_t(std::min(used_, pool_.size())));
}
