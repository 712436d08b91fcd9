/*
 * Decodes the two goods pushes and maintains the dictionary of view models in the user data. A
 * full sync rebuilds the dictionary from checked goods, while a change push only edits models
 * already in it, so changes take effect only for goods an earlier sync delivered.
 */
#include "game/shop/ShopGoodsSync.h"

#include <limits>

#include "engine/core/Log.h"
#include "game/shop/ShopEvents.h"
#include "game/app/GameData.h"
#include "foundation/eventbus/EventBus.h"
#include "game/activities/ActivityEvents.h"
#include "game/kit/StackDecoded.h"
#include "model/UserData.h"
#include "proto/game/response.pb.h"

using namespace Core::Model::ShopGoods;

ShopGoodsDataBundle& ShopGoodsSync::GetData() { return *GameData::User().shopGoods; }

// The key is id * 100 + type, so id 12 with type 3 gives 1203. A type of 100 would give id 12 the
// key of id 13 with type 0, hence the limit. The 64-bit product cannot overflow before the range
// test: id 21474836 passes with type 47 and fails with type 48.
bool ShopGoodsSync::IsValidItem(const public_::Item& item) {
    const int64_t key = int64_t(item.id()) * 100 + item.type();
    return item.type() >= 0 && item.type() < 100 && key >= std::numeric_limits<int32_t>::min() &&
           key <= std::numeric_limits<int32_t>::max();
}

// A price count of zero and an empty reward list both pass.
bool ShopGoodsSync::IsValidGoods(const response::Goods& goods) {
    if (goods.price().count() < 0 || !IsValidItem(goods.price())) return false;
    for (const auto& reward : goods.rewards())
        if (!IsValidItem(reward)) return false;
    return true;
}

// Overwrites these fields and replaces both item lists, so an existing model can be refilled.
// OrderIndex is not touched; ApplyGoods sets it.
void ShopGoodsSync::ToViewModel(const response::Goods& goods, GoodsViewModel& to) {
    to.GoodsId = goods.id();
    to.StyleId = goods.styleid();
    to.BuyLeft = goods.buyleft();
    to.MaxCnt = goods.maxcnt();
    to.Sku = goods.sku();
    to.Discount = goods.discount();
    // A zero price alone is not free: goods with a sku are sold for money.
    to.IsFree = goods.price().count() == 0 && goods.sku().empty();
    to.Price = goods.price();
    to.Items.assign(goods.rewards().begin(), goods.rewards().end());
    to.DisplayItems.assign(goods.rewards().begin(), goods.rewards().end());
    to.LimitType = goods.limittype();
    to.Destroy = goods.destroy();
}

std::shared_ptr<GoodsViewModel> ShopGoodsSync::ToViewModel(const response::Goods& goods) {
    auto model = std::make_shared<GoodsViewModel>();
    ToViewModel(goods, *model);
    return model;
}

void ShopGoodsSync::ApplyGoods(const response::ShopGoodsResp& message) {
    auto& dict = GetData().ViewModelDict;
    // Goods missing from the new message disappear, and pointers obtained from FindShown end here;
    // a copied shared pointer keeps its old model alive.
    dict.Clear();
    dict.EnsureCapacity(message.goods_size());
    int32_t index = 0;
    for (const auto& goods : message.goods()) {
        // Counted before the check, so goods keep their position in the message: if the second of
        // three is left out, the others get 0 and 2.
        const int32_t order = index++;
        if (!IsValidGoods(goods)) {
            engine::Log::Warning("shop: goods " + std::to_string(goods.id()) + " names no item, left out");
            continue;
        }
        auto model = ToViewModel(goods);
        model->OrderIndex = order;
        dict.Set(goods.id(), std::move(model));
    }
}

void ShopGoodsSync::ApplyChange(const response::GoodsChangeResp& message) {
    auto& dict = GetData().ViewModelDict;
    EventBus* bus = ActivityEvents::Bus();
    for (const auto& [id, left] : message.goodsbuyleft()) {
        auto* found = dict.Find(id);
        if (!found || !*found) continue;
        (*found)->BuyLeft = left;
        // Sent after BuyLeft is set, so the event carries the new count; without a bus the count
        // still changes, unannounced.
        if (bus) bus->Publish(EventOnGoodsChange{*found});
    }
}

void ShopGoodsSync::OnShopGoods(const ws_proto::GeneralMsgData& message) {
    StackDecoded<response::ShopGoodsResp> goods;
    // Decoding comes before the dictionary is touched, so a broken payload leaves the current
    // goods in place.
    if (!goods.Parse(message.data())) {
        engine::Log::Error("shop: " + message.event() + " does not decode");
        return;
    }
    ApplyGoods(*goods);
}

void ShopGoodsSync::OnGoodsChange(const ws_proto::GeneralMsgData& message) {
    StackDecoded<response::GoodsChangeResp> change;
    if (!change.Parse(message.data())) {
        engine::Log::Error("shop: " + message.event() + " does not decode");
        return;
    }
    ApplyChange(*change);
}
