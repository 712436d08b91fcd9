#pragma once
// Lookups of the shop's goods in the current user data.
#include <cstdint>
#include <memory>
#include <vector>

namespace Core::Model::ShopGoods {
struct GoodsViewModel;
}
namespace Core::Model::Shop {
struct WindowViewModel;
}

class ShopGoodsHelper {
public:
    using GoodsPtr = std::shared_ptr<::Core::Model::ShopGoods::GoodsViewModel>;
    static bool TryGetGoods(int32_t goodsId, GoodsPtr& goods);
    // The window's goods in its order: unknown ids and sold-out goods that vanish are skipped.
    static std::vector<GoodsPtr> GetWindowGoods(const ::Core::Model::Shop::WindowViewModel& window);
    static bool HasWindowGoods(const ::Core::Model::Shop::WindowViewModel& window);
    // The goods of an id as a window shows it: null for an unknown id or a sold-out goods that
    // vanishes. The pointer lives until the next goods sync.
    static const GoodsPtr* FindShown(int32_t goodsId);
};
