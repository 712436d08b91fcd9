/*
 * Copies a server goods record into the shop's view model and works out whether it is free.
 */
#include "protocol/model/shop/GoodsViewModel.h"

namespace Core::Model::ShopGoods {

bool GoodsPrice::SkuPurchase() const { return Sku.has_value() && !Sku->empty(); }

namespace GoodsViewModelExt {

void FromGoods(const response::Goods& goods, GoodsViewModel& to) {
    to.Sku = goods.sku();
    to.Price = goods.price();
    to.GoodsId = goods.id();
    to.StyleId = goods.styleid();
    to.BuyLeft = goods.buyleft();
    to.MaxCnt = goods.maxcnt();
    to.Discount = goods.discount();
    to.LimitType = goods.limittype();
    // Reads Price and the Sku set above, so it must follow them: count 0 with an empty Sku is
    // free, with a product id it is not.
    to.IsFree = to.Price.count() == 0 && !to.SkuPurchase();
    to.Items.assign(goods.rewards().begin(), goods.rewards().end());
    to.DisplayItems.assign(goods.rewards().begin(), goods.rewards().end());
    to.Destroy = goods.destroy();
}

}  // namespace GoodsViewModelExt
}  // namespace Core::Model::ShopGoods
