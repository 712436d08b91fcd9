#pragma once
// The purchases other systems' views start in the shop: a tap on goods (the confirm, or the store
// for a money goods), the buy of one unit, the checked buy, and the conversion of items; and the
// route of the buy's answer.
#include <memory>
#include <string>
#include <vector>

namespace Core::Model::ShopGoods {
struct GoodsViewModel;
}
namespace public_ {
class Item;
}

namespace ShopPurchases {
using GoodsPtr = std::shared_ptr<::Core::Model::ShopGoods::GoodsViewModel>;
inline constexpr const char* kBuyEvent = "shop.buy.goods";

void OnGoodsClick(const GoodsPtr& goods, const std::string& iconAsset);
void BuyGoods(const GoodsPtr& goods);
void CheckAndBuy(const GoodsPtr& goods);
void SendMultiItemConvert(const std::vector<public_::Item>& items);
}  // namespace ShopPurchases
