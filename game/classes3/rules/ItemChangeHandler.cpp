/*
 * Decodes a pushed item change and passes it on in a fixed order, store first, so that the shop,
 * the activities and the event's subscribers run when the new counts are already set.
 */
#include "game/classes3/rules/ItemChangeHandler.h"

#include "engine/core/Log.h"
#include "foundation/eventbus/EventBus.h"
#include "game/classes2/ItemStorageAccess.h"
#include "game/classes2/shop/ShopChangeHandler.h"
#include "game/classes3/ItemKeys.h"
#include "game/views/activity/ActivityEvents.h"
#include "game/views/activity/ActivityMgr.h"

void ItemChangeHandler::OnItemChange(const ws_proto::GeneralMsgData& message) {
    response::ItemChangeInfo info;
    if (!info.ParseFromString(message.data())) {
        engine::Log::Error("items: " + message.event() + " does not decode");
        return;
    }
    Apply(info);
}

void ItemChangeHandler::Apply(const response::ItemChangeInfo& info) {
    // Balances are totals, not differences: applying the same message twice leaves the same count.
    for (const auto& item : info.balance()) ItemStorageAccess::SetCount(ItemKeys::KeyOf(item), item.count());
    // NoShow and DelayShow skip only the shop; activities and subscribers still get the change.
    if (info.changetype() != response::NoShow && info.changetype() != response::DelayShow) ShopChangeHandler::OnItemChange(info);
    ActivityMgr::HandleActivityRewardData(info);
    if (EventBus* bus = ActivityEvents::Bus()) bus->Publish(ItemChangeEvent{info});
}
