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
    for (int32_t id : window.GoodsIds) {
        GoodsPtr goods;
        if (!TryGetGoods(id, goods)) continue;
        if (goods->BuyLeft == 0 && goods->Destroy != 0) continue;
        out.push_back(std::move(goods));
    }
    return out;
}

bool ShopGoodsHelper::HasWindowGoods(const ::Core::Model::Shop::WindowViewModel& window) {
    for (int32_t id : window.GoodsIds) {
        GoodsPtr goods;
        if (TryGetGoods(id, goods) && !(goods->BuyLeft == 0 && goods->Destroy != 0)) return true;
    }
    return false;
}
