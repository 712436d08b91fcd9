#pragma once
// Quick purchase offers for a lacking item: the goods configured for it in quickPurCfg, as a
// collection, or for gems the one gem goods that covers the shortfall.
#include <cstdint>
#include <memory>
#include <vector>

namespace Core::Model::ShopGoods {
struct GoodsViewModel;
}
namespace public_ {
class Item;
}

class QuickPurchase {
public:
    using GoodsPtr = std::shared_ptr<::Core::Model::ShopGoods::GoodsViewModel>;
    static constexpr int32_t kGreenGem = 3601;

    // True when a dialog was opened; false for a count below 1 or nothing configured.
    static bool TryQuickPurchase(int32_t key, int64_t count);
    static bool TryQuickPurchase(const public_::Item* item);
    // The configured goods of the key that the goods dictionary holds (sold out included).
    static bool TryGetQuickPurchaseGoods(int32_t key, std::vector<GoodsPtr>& goods);
    // The gem goods whose first display item covers `lacking`, else the largest; its position
    // in the order by that count.
    static bool PickGemGoods(int32_t key, int64_t lacking, GoodsPtr& goods, size_t& position);

    static bool ShowQuickPurchaseCollection(int32_t key, int64_t count);
    static bool ShowGemQuickPurchase(int32_t key, int64_t count);
};
