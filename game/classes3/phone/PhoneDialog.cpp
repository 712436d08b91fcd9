/*
 * Announces a dialog as the front one and moves the app button's subscription to it, which the
 * destructor takes back.
 */
#include "game/classes3/phone/PhoneDialog.h"

#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"

void PhoneDialog::AnnounceShown() {
    EventBusObj* bus = EventBusObj::Instance();
    if (!bus || !bus->MyEventBus) return;
    bus->MyEventBus->Publish(PhoneDialogShownEvt{GetGameObject()->Name()});
    // Clearing first also keeps a repeated call from subscribing this dialog twice.
    bus->MyEventBus->UnsubscribeAll<AppBtnEvt>(true);
    bus->MyEventBus->Subscribe<AppBtnEvt>(EventHandler<AppBtnEvt>(this, &PhoneDialog::OnAppBtn));
}

PhoneDialog::~PhoneDialog() {
    if (EventBusObj* bus = EventBusObj::Instance(); bus && bus->MyEventBus)
        bus->MyEventBus->Unsubscribe<AppBtnEvt>(EventHandler<AppBtnEvt>(this, &PhoneDialog::OnAppBtn), true);
}
