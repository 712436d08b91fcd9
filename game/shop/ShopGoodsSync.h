#pragma once
// The shop's goods from the game server's "game.shop.goods.sync" and "game.shop.goods.change"
// pushes, kept in the current user data. Goods whose price or rewards cannot name an item
// (negative price, a key beyond 32 bits) are left out with a warning. Main thread only.
#include <memory>

#include "proto/general_proto_msg.pb.h"

namespace response {
class Goods;
class ShopGoodsResp;
class GoodsChangeResp;
}  // namespace response
namespace public_ {
class Item;
}
namespace Core::Model::ShopGoods {
struct GoodsViewModel;
struct ShopGoodsDataBundle;
}  // namespace Core::Model::ShopGoods

class ShopGoodsSync {
public:
    using GoodsViewModel = ::Core::Model::ShopGoods::GoodsViewModel;
    static ::Core::Model::ShopGoods::ShopGoodsDataBundle& GetData();
    static void ApplyGoods(const response::ShopGoodsResp& message);
    // Sets BuyLeft of known goods and publishes EventOnGoodsChange for each; unknown ids are ignored.
    static void ApplyChange(const response::GoodsChangeResp& message);
    static std::shared_ptr<GoodsViewModel> ToViewModel(const response::Goods& goods);
    static void ToViewModel(const response::Goods& goods, GoodsViewModel& to);
    // The item names one item key: id and type within the key's 32 bits, type below 100.
    static bool IsValidItem(const public_::Item& item);
    static bool IsValidGoods(const response::Goods& goods);

    static void OnShopGoods(const ws_proto::GeneralMsgData& message);
    static void OnGoodsChange(const ws_proto::GeneralMsgData& message);
};
