#pragma once
// Events of the shop catalogue and its purchases, published on the game's event bus.
#include <cstdint>
#include <memory>

namespace Core::Model::ShopGoods {
struct GoodsViewModel;
}

// The tab and window lists were replaced.
struct ShopTabsUpdatedEvent {};

// A goods' remaining purchases changed.
struct EventOnGoodsChange {
    std::shared_ptr<::Core::Model::ShopGoods::GoodsViewModel> goods;
};

// A money purchase was confirmed by the game server.
struct PurchaseVerifiedEvent {
    int32_t GoodsId = 0;
};

// A goods of the skin shop was pressed.
struct SkinShopItemClickedEvent {};
