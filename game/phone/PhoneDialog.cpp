/*
 * Ties a phone dialog to the event bus and to the phone's stack, choosing between the stack and
 * the general kit by asking whether the stack holds it.
 */
#include "game/phone/PhoneDialog.h"

#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/phone/PhoneService.h"

void PhoneDialog::AnnounceShown() {
    EventBusObj* bus = EventBusObj::Instance();
    if (!bus || !bus->MyEventBus) return;
    bus->MyEventBus->Publish(PhoneDialogShownEvt{GetGameObject()->Name()});
    // Earlier takers go first, so regaining the focus repeatedly never leaves two handlers for one
    // press.
    bus->MyEventBus->UnsubscribeAll<AppBtnEvt>(true);
    bus->MyEventBus->Subscribe<AppBtnEvt>(EventHandler<AppBtnEvt>(this, &PhoneDialog::OnAppBtn));
}

PhoneDialog::~PhoneDialog() {
    if (EventBusObj* bus = EventBusObj::Instance(); bus && bus->MyEventBus)
        bus->MyEventBus->Unsubscribe<AppBtnEvt>(EventHandler<AppBtnEvt>(this, &PhoneDialog::OnAppBtn), true);
}

void PhoneDialog::Open() {
    auto& stack = PhoneService::Instance().dialogStack;
    if (stack.Holds(this))
        stack.Open(this);
    else
        Dialog<>::Open();
}

void PhoneDialog::Close() {
    auto& stack = PhoneService::Instance().dialogStack;
    if (!stack.Holds(this)) {
        Dialog<>::Close();
        return;
    }
    // Listeners are told before Remove, which closes this dialog; nothing here may touch the
    // object after that call.
    auto& closed = onDialogClosed();
    if (!closed.Empty()) closed.Invoke(this);
    stack.Remove(this);
}
