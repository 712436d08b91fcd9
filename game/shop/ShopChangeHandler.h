#pragma once
// The shop's side of the server's item-change notices: what a purchase, a draw or a conversion
// gave is presented once, spent balances refresh their displays.
#include <cstdint>
#include <string>

namespace response {
class ItemChangeInfo;
}

class ShopChangeHandler {
public:
    static std::string GetTabName(int32_t tabNumber);
    // Only the sources "shop", "shop.item.convert" and "shop.item.convert.cost" act.
    static void OnItemChange(const response::ItemChangeInfo& info);
    static bool IsShopSource(const std::string& source);
};
