/*
 * Shows or hides the camera button on visibility events from the event bus, to which it is
 * subscribed between OnRegister and OnUnregister.
 */
#include "game/homeland/ui/CameraEntry.h"

#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/app/ConditionService.h"

namespace {
EventBus* Bus() {
    EventBusObj* obj = EventBusObj::Instance();
    EngineEventBus* eb = obj ? obj->MyEventBus.Get() : nullptr;
    return eb ? eb->Bus() : nullptr;
}
}  // namespace

void CameraEntry::OnRegister() {
    InterfaceModuleBase::OnRegister();
    GetGameObject()->SetActive(false);
    bus_ = Bus();
    if (bus_)
        bus_->Subscribe<CameraEntryVisibilityEvent>(
            EventHandler<CameraEntryVisibilityEvent>(this, &CameraEntry::OnVisibility));
}

void CameraEntry::OnUnregister() {
    InterfaceModuleBase::OnUnregister();
    // The remembered bus is compared with the current one before use, since the pointer does not
    // keep the bus alive and may be stale after a replacement.
    if (bus_ && bus_ == Bus())
        bus_->Unsubscribe<CameraEntryVisibilityEvent>(
            EventHandler<CameraEntryVisibilityEvent>(this, &CameraEntry::OnVisibility));
    bus_ = nullptr;
}

void CameraEntry::OnVisibility(const CameraEntryVisibilityEvent& e) {
    // While the module is locked, the event leaves the button as it was.
    if (ModuleUnlock::IsModuleUnlocked(ModuleType::Camera)) GetGameObject()->SetActive(e.Visible);
}
