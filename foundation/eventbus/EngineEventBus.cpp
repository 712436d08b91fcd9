/*
 * Ties the bus to the service's life: made on creation, emptied but kept on release.
 */
#include "foundation/eventbus/EngineEventBus.h"

void EngineEventBus::OnCreateService() { _eb = std::make_unique<EventBus>(); }

void EngineEventBus::OnReleaseService() {
    if (_eb) _eb->UnsubscribeAndClearAllEvents();
}

void EventBusObj::Awake() { instance_ = engine::Ref<EventBusObj>(this); }
