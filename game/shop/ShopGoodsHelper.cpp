/*
 * Resolves goods ids in the dictionary that ShopGoodsSync fills. TryGetGoods ignores stock, while
 * both window lookups go through FindShown, so HasWindowGoods is true exactly when GetWindowGoods
 * would return something.
 */
#include "game/shop/ShopGoodsHelper.h"

#include "game/shop/ShopGoodsSync.h"
#include "model/Shop.h"

// On failure the caller's pointer is left as it was.
bool ShopGoodsHelper::TryGetGoods(int32_t goodsId, GoodsPtr& goods) {
    const auto* found = ShopGoodsSync::GetData().ViewModelDict.Find(goodsId);
    if (!found || !*found) return false;
    goods = *found;
    return true;
}

const ShopGoodsHelper::GoodsPtr* ShopGoodsHelper::FindShown(int32_t goodsId) {
    const auto* found = ShopGoodsSync::GetData().ViewModelDict.Find(goodsId);
    // With BuyLeft 0, goods with Destroy 1 are hidden and goods with Destroy 0 stay visible; with
    // BuyLeft 3, Destroy does not matter.
    if (!found || !*found || ((*found)->BuyLeft == 0 && (*found)->Destroy != 0)) return nullptr;
    return found;
}

std::vector<ShopGoodsHelper::GoodsPtr> ShopGoodsHelper::GetWindowGoods(const ::Core::Model::Shop::WindowViewModel& window) {
    std::vector<GoodsPtr> out;
    out.reserve(window.GoodsIds.size());
    for (int32_t id : window.GoodsIds)
        if (const GoodsPtr* goods = FindShown(id)) out.push_back(*goods);
    return out;
}

bool ShopGoodsHelper::HasWindowGoods(const ::Core::Model::Shop::WindowViewModel& window) {
    for (int32_t id : window.GoodsIds)
        if (FindShown(id)) return true;
    return false;
}
