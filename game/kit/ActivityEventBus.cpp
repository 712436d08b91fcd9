/*
 * Finds the bus for publishing; one set by hand wins and is held as a plain pointer, not owned,
 * until SetBus replaces it, and null restores the service's.
 */
#include "game/kit/ActivityEventBus.h"

#include "foundation/eventbus/EngineEventBus.h"

namespace {
EventBus*& Given() {
    static EventBus* bus = nullptr;
    return bus;
}
}  // namespace

EventBus* ActivityEvents::Bus() {
    if (Given()) return Given();
    EventBusObj* obj = EventBusObj::Instance();
    return obj && obj->MyEventBus ? obj->MyEventBus->Bus() : nullptr;
}

void ActivityEvents::SetBus(EventBus* bus) { Given() = bus; }
