/*
 * Recomputes the red dot on enabling and on each item change message while subscribed.
 */
#include "game/gacha/ui/CaptureGachaEntry.h"

#include "game/app/GameMessageRouter.h"
#include "game/gacha/ClawMachine.h"
#include "proto/general_proto_msg.pb.h"

void CaptureGachaEntry::OnEnable() {
    RefreshRedDot();
    auto& router = GameMessageRouter::Instance();
    // The flag prevents a second subscription. With the router not yet initialized the dot is
    // still set once, and the subscription is tried again on the next enabling.
    if (subscribed_ || !router.Initialized()) return;
    engine::Ref<CaptureGachaEntry> self(this);
    subscription_ = router.Subscribe(kItemChangeRoute, [self](const ws_proto::GeneralMsgData&) {
        if (auto* entry = self.Get()) entry->RefreshRedDot();
    });
    subscribed_ = true;
}

void CaptureGachaEntry::OnDisable() {
    if (!subscribed_) return;
    GameMessageRouter::Instance().Unsubscribe(kItemChangeRoute, subscription_);
    // Cleared so that the next enabling subscribes anew.
    subscribed_ = false;
}

void CaptureGachaEntry::RefreshRedDot() {
    if (auto* dot = redDot.Get()) dot->SetActive(ClawMachine::HasAffordableDraw(DrawType::Rare));
}
