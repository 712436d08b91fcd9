#include "game/classes3/rules/PushRouter.h"

#include "game/classes2/shop/ResourceRecommendation.h"
#include "game/classes2/shop/ShopGoodsSync.h"
#include "game/classes2/shop/ShopTabSync.h"
#include "game/classes3/rules/ClawMachine.h"
#include "game/classes3/rules/ItemChangeHandler.h"

PushRouter::PushRouter() {
    handlers["game.item.change"] = &ItemChangeHandler::OnItemChange;
    handlers["game.shop.tab.sync"] = &ShopTabSync::OnShopTabs;
    handlers["game.shop.goods.sync"] = &ShopGoodsSync::OnShopGoods;
    handlers["game.shop.goods.change"] = &ShopGoodsSync::OnGoodsChange;
    handlers["game.resource.recommend"] = &ResourceRecommendation::OnRecommendPush;
    handlers["game.draw.info"] = &ClawMachine::OnDrawInfo;
}
