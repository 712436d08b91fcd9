/*
 * Resolves goods ids to the view models held by ShopGoodsSync, singly or for a whole shop window.
 * The pointers handed out share those models and are not copies.
 */
#include "game/classes2/shop/ShopGoodsHelper.h"

#include "game/classes2/shop/ShopGoodsSync.h"
#include "model/Shop.h"

bool ShopGoodsHelper::TryGetGoods(int32_t goodsId, GoodsPtr& goods) {
    const auto* found = ShopGoodsSync::GetData().ViewModelDict.Find(goodsId);
    if (!found || !*found) return false;
    goods = *found;
    return true;
}

std::vector<ShopGoodsHelper::GoodsPtr> ShopGoodsHelper::GetWindowGoods(const ::Core::Model::Shop::WindowViewModel& window) {
    std::vector<GoodsPtr> out;
    out.reserve(window.GoodsIds.size());
    const auto& dict = ShopGoodsSync::GetData().ViewModelDict;
    for (int32_t id : window.GoodsIds) {
        const auto* found = dict.Find(id);
        if (!found || !*found) continue;
        // Sold-out goods disappear only when Destroy is set; with BuyLeft 0 and Destroy 0 they
        // stay listed.
        if ((*found)->BuyLeft == 0 && (*found)->Destroy != 0) continue;
        out.push_back(*found);
    }
    return out;
}

bool ShopGoodsHelper::HasWindowGoods(const ::Core::Model::Shop::WindowViewModel& window) {
    const auto& dict = ShopGoodsSync::GetData().ViewModelDict;
    for (int32_t id : window.GoodsIds) {
        const auto* found = dict.Find(id);
        // This must match the filter in GetWindowGoods, so that true means that list would not be
        // empty.
        if (found && *found && !((*found)->BuyLeft == 0 && (*found)->Destroy != 0)) return true;
    }
    return false;
}
