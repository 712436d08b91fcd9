/*
 * Connects the phone's screen to the event bus and to the shared dialog stack. While enabled it
 * receives the dialog, rotate, guide and operate events and lends the stack its panel container;
 * disabling withdraws both. ShowHome relies on that container, so the component is to be enabled
 * first. A press on the home button is not handled here but published as AppBtnEvt, and Update
 * keeps the clock and the battery level current.
 */
#include "game/phone/ui/PhoneUIManager.h"

#include <algorithm>
#include <cmath>

#include "engine/base/DateTime.h"
#include "engine/core/Transform.h"
#include "engine/platform/SystemInfo.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/phone/PhoneDialog.h"
#include "game/phone/PhoneService.h"
#include "game/phone/ui/Phone.h"
#include "game/phone/ui/PhoneMainDialog.h"
#include "ui/dialogs/Dialog.h"

namespace {

// Null both without a bus object and when that object holds no bus, so each caller tests the
// result.
EngineEventBus* Bus() {
    EventBusObj* obj = EventBusObj::Instance();
    return obj && obj->MyEventBus ? obj->MyEventBus.Get() : nullptr;
}

}  // namespace

void PhoneUIManager::OnEnable() {
    if (EngineEventBus* bus = Bus()) {
        bus->Subscribe<PhoneDialogShownEvt>(EventHandler<PhoneDialogShownEvt>(this, &PhoneUIManager::OnDialogShown));
        bus->Subscribe<PhoneRotateEvt>(EventHandler<PhoneRotateEvt>(this, &PhoneUIManager::OnRotateEvt));
        bus->Subscribe<PhoneUiGuideEvt>(EventHandler<PhoneUiGuideEvt>(this, &PhoneUIManager::OnGuideEvt));
        bus->Subscribe<PhoneOperateEvt>(EventHandler<PhoneOperateEvt>(this, &PhoneUIManager::OnOperateEvt));
    }
    // The stack keeps this callback, so it captures a Ref instead of `this`: once the component is
    // gone it yields null and not a dangling pointer.
    engine::Ref<PhoneUIManager> self(this);
    PhoneService::Instance().dialogStack.container = [self]() -> engine::Transform* {
        return self ? self->PanelContainer() : nullptr;
    };
}

void PhoneUIManager::OnDisable() {
    if (EngineEventBus* bus = Bus()) {
        // Each line pairs with a Subscribe in OnEnable, built from the same object and method; an
        // event added there needs its partner here.
        bus->Unsubscribe<PhoneDialogShownEvt>(EventHandler<PhoneDialogShownEvt>(this, &PhoneUIManager::OnDialogShown), true);
        bus->Unsubscribe<PhoneRotateEvt>(EventHandler<PhoneRotateEvt>(this, &PhoneUIManager::OnRotateEvt), true);
        bus->Unsubscribe<PhoneUiGuideEvt>(EventHandler<PhoneUiGuideEvt>(this, &PhoneUIManager::OnGuideEvt), true);
        bus->Unsubscribe<PhoneOperateEvt>(EventHandler<PhoneOperateEvt>(this, &PhoneUIManager::OnOperateEvt), true);
    }
    PhoneService::Instance().dialogStack.container = nullptr;
}

void PhoneUIManager::ShowHome() {
    PhoneService::Instance().dialogStack.ShowWithContext("PhoneMainDialog", std::make_shared<PhoneMainDialogContext>(),
                                                         static_cast<int32_t>(DialogShowOption::kStack));
    // ShowHome can run many times, but a second listener would make one press publish AppBtnEvt
    // twice. The flag is not cleared on disabling, because the listener stays on the button too.
    if (homeBtn && !homeListenerAdded_) {
        homeListenerAdded_ = true;
        homeBtn->onClick += [] {
            if (EngineEventBus* bus = Bus()) bus->Publish(AppBtnEvt{});
        };
    }
}

void PhoneUIManager::FadeOutScreen() {
    if (!backMask) return;
    // Starting from clear makes each call fade the full way to opaque, whatever alpha an earlier
    // fade left.
    backMask->color.a = 0.0f;
    engine::tween::DOFade(backMask.Get(), 1.0f, closeDuration);
}

engine::Transform* PhoneUIManager::PanelContainer() const { return panelContainer.Get(); }

void PhoneUIManager::OnDialogShown(const PhoneDialogShownEvt& evt) {
    if (!homeIcon) return;
    // The event carries the object's name with its "(Clone)" suffix, not the plain name given to
    // ShowWithContext. Sprite 0 is for the home dialog, 1 for the others.
    homeIcon->sprite = homeBtnSprites[evt.name == kHomeDialogObjectName ? 0 : 1];
}

void PhoneUIManager::OnGuideEvt(const PhoneUiGuideEvt& evt) {
    // The opposite sense to OnOperateEvt: here a true state locks the button.
    if (homeBtn) homeBtn->interactable = !evt.state;
}

void PhoneUIManager::OnOperateEvt(const PhoneOperateEvt& evt) {
    if (homeBtn) homeBtn->interactable = evt.state;
}

void PhoneUIManager::OnRotateEvt(const PhoneRotateEvt& evt) {
    if (!rect || !rotate) return;
    const engine::Vector3 centre = rect->GetGameObject()->GetTransform()->Position();
    // With the centre at (540, 960), a press at (800, 1200) gives 2 + 1 = 3, the upper right; a
    // press exactly on a centre line counts as upper or right.
    rotate->Tilt(CornerFor(evt.Position.x, evt.Position.y, centre.x, centre.y));
}

void PhoneUIManager::Update() {
    // The text changes once a minute, so an idle phone allocates nothing per frame.
    const engine::DateTime now = engine::DateTime::Now();
    // Minute of the day, so 13:05 is 785. The stored value starts at -1, which no time equals, so
    // the first frame with a text writes it.
    const int minute = now.Hour() * 60 + now.Minute();
    if (timeText && minute != shownMinute_) {
        shownMinute_ = minute;
        char buf[8];
        buf[0] = static_cast<char>('0' + now.Hour() / 10);
        buf[1] = static_cast<char>('0' + now.Hour() % 10);
        buf[2] = ':';
        buf[3] = static_cast<char>('0' + now.Minute() / 10);
        buf[4] = static_cast<char>('0' + now.Minute() % 10);
        // The buffer has no terminating zero, hence the explicit length; 9:05 comes out as
        // "09:05".
        timeText->text.assign(buf, 5);
    }
    const float level = engine::SystemInfo::batteryLevel();
    // The finite test is needed because clamp would pass a NaN through; a negative reading ends as
    // 0.
    batteryFill = std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 0.0f;
}
