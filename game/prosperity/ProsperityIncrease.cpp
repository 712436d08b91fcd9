/*
 * Turns changes of the prosperity total into a gain tip on the event bus. lastValue is the total
 * already accounted for, and a tip carries the difference from it.
 */
#include "game/prosperity/ProsperityIncrease.h"

#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/items/ResGetTipEvent.h"
#include "game/homeland/HomelandContext.h"
#include "game/app/ConditionService.h"
#include "game/app/GameData.h"
#include "game/survival/ICoreGameCanvas.h"
#include "model/Social.h"
#include "model/UserData.h"

void ProsperityIncrease::Awake() {
    data_ = GameData::User().prosperityData;
    if (data_) {
        lastValue = data_->totalProsperity.Value();
        data_->totalProsperity.Register(totalHandler_);
    }
    EventBusObj* obj = EventBusObj::Instance();
    if (obj) bus_ = obj->MyEventBus;
    if (bus_) bus_->Subscribe<EventShowProsperityTip>(tipHandler_);
}

void ProsperityIncrease::OnDestroy() {
    if (data_) data_->totalProsperity.UnRegisterEvent(totalHandler_);
    data_ = nullptr;
    if (bus_) bus_->Unsubscribe<EventShowProsperityTip>(tipHandler_);
    bus_.Reset();
}

void ProsperityIncrease::OnTotal(int32_t total) {
    // While locked, the baseline follows the total, so earlier gains do not appear after the
    // unlock.
    if (!ModuleUnlock::IsModuleUnlocked(ModuleType::Prosperity)) {
        lastValue = total;
        return;
    }
    // lastValue stays put under a dialog, so gains add up: from 100, covered rises to 120 and 150
    // later give one tip of 50.
    if (auto* canvas = HomelandContext::CanvasAs<ICoreGameCanvas>(); canvas && canvas->IsCoveredByDialog()) return;
    ResGetTipEvent tip;
    tip.Icon = prosperityIcon;
    tip.Added = total - lastValue;
    tip.Amount = total;
    tip.Scale = kTipScale;
    lastValue = total;
    if (bus_) bus_->Publish(tip);
}

void ProsperityIncrease::OnShowTip(const EventShowProsperityTip&) {
    if (data_ && data_->totalProsperity.Value() != lastValue) OnTotal(data_->totalProsperity.Value());
}
