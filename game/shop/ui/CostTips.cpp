/*
 * Thin helpers that add a cost view to an object and fill it, ignoring a null view.
 */
#include "game/shop/CostTips.h"

#include "game/items/ui/PurchaseCostViews.h"

namespace CostTips {

ResourceCostTips* Add(engine::GameObject& host) { return host.AddComponent<ResourceCostTips>(); }

void ShowItems(ResourceCostTips* tips, const std::vector<public_::Item>& items) {
    if (tips) tips->ShowItems(items);
}

}  // namespace CostTips
