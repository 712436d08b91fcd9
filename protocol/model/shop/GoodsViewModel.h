#pragma once
// Shop goods view models from the server's goods.
#include "model/Shop.h"
#include "proto/game/response.pb.h"

namespace Core::Model::ShopGoods::GoodsViewModelExt {

// Fills every field the goods give (rewards copied twice: Items and DisplayItems) and IsFree:
// a price of count 0 without a store product id. OrderIndex and ExtraRewards are left alone.
void FromGoods(const response::Goods& goods, GoodsViewModel& to);

}  // namespace Core::Model::ShopGoods::GoodsViewModelExt
