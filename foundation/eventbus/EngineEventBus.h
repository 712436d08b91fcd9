#pragma once
// The event bus as an engine service component, and the scene access point to it:
//   EventBusObj::Instance()->MyEventBus->Publish(EventFarmExit{3});
// The records the client publishes are in foundation/eventbus/EventRecords.h.
#include <memory>

#include "engine/core/Ref.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/eventbus/Service.h"

class EngineEventBus : public EngineBehaviourService<EngineEventBus> {
public:
    template <class T>
    void Publish(const T& event) {
        if (_eb) _eb->Publish<T>(event);
    }
    template <class T>
    void Subscribe(EventHandler<T> handler) {
        if (_eb) _eb->Subscribe<T>(std::move(handler));
    }
    template <class T>
    void Unsubscribe(const EventHandler<T>& handler, bool keepEvent = false) {
        if (_eb) _eb->Unsubscribe<T>(handler, keepEvent);
    }
    template <class T>
    void UnsubscribeAll(bool keepEvent = false) {
        if (_eb) _eb->UnsubscribeAll<T>(keepEvent);
    }
    void UnsubscribeAndClearAllEvents() {
        if (_eb) _eb->UnsubscribeAndClearAllEvents();
    }

    // The bus behind the forwarding calls; null before the service was created.
    EventBus* Bus() const { return _eb.get(); }

protected:
    void OnCreateService() override;
    void OnReleaseService() override;

private:
    std::unique_ptr<EventBus> _eb;
};

class EventBusObj : public engine::Behaviour {
public:
    // The EventBusObj created last, or null once it is destroyed.
    static EventBusObj* Instance() { return instance_.Get(); }

    // Wired by the scene setup.
    engine::Ref<EngineEventBus> MyEventBus;

    void Awake() override;

private:
    static inline engine::Ref<EventBusObj> instance_;
};
