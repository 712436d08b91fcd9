#pragma once
// The purchases other systems' views start in the shop: a tap on goods (the confirm, or the store
// for a money goods), the buy of one unit, the checked buy, the conversion of items and the quick
// purchase of what the player lacks; and the route of the buy's answer.
#include <cstdint>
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
// Opens the quick purchase of `count` of an item: false for a count below 1 or nothing configured.
bool TryQuickPurchase(int32_t key, int64_t count);
// The configured quick-purchase goods of an item that the goods dictionary holds (sold out included).
bool TryGetQuickPurchaseGoods(int32_t key, std::vector<GoodsPtr>& goods);
}  // namespace ShopPurchases
