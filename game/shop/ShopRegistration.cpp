/*
 * Connects the shop's push names to static handlers; of the two goods handlers, one replaces the
 * whole catalogue and the other adjusts remaining counts.
 */
#include "game/shop/ShopRegistration.h"

#include "game/app/PushRouter.h"
#include "game/shop/ResourceRecommendation.h"
#include "game/shop/ShopGoodsSync.h"
#include "game/shop/ShopTabSync.h"

void RegisterShop() {
    PushRouter::Add("game.shop.tab.sync", &ShopTabSync::OnShopTabs);
    PushRouter::Add("game.shop.goods.sync", &ShopGoodsSync::OnShopGoods);
    PushRouter::Add("game.shop.goods.change", &ShopGoodsSync::OnGoodsChange);
    PushRouter::Add("game.resource.recommend", &ResourceRecommendation::OnRecommendPush);
}
