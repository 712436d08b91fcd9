#pragma once
// Typed publish/subscribe on the main thread.
//
// Handlers of an event type are called in subscription order; the key is the type named at the
// call (Publish<Base> never reaches Subscribe<Derived>). Handler lists are shared with running
// dispatches: while a dispatch walks one, Subscribe/Unsubscribe replace it as a whole, so the
// dispatch keeps the list it started with; with none running they change it in place.
// Publish allocates nothing: one array look-up plus the calls. A failing handler is logged and
// ends that publish; nested publishes deeper than MaxCallDepth are dropped silently.
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/core/Log.h"

template <class T>
using EventHandler = engine::Delegate<void(const T&)>;

namespace eventbus_detail {
int32_t NextEventTypeId();

// Dense per-type key (the map key of the bus).
template <class T>
int32_t EventTypeId() {
    static const int32_t id = NextEventTypeId();
    return id;
}

// A handler list shared between the bus and running dispatches (main thread: plain counter).
struct ListBase {
    int32_t refs = 1;
    virtual ~ListBase() = default;
    void Retain() { ++refs; }
    void Release() {
        if (--refs == 0) delete this;
    }
};

template <class T>
struct HandlerList final : ListBase {
    std::vector<EventHandler<T>> handlers;
};
}  // namespace eventbus_detail

class EventBus {
public:
    static constexpr int32_t MaxCallDepth = 5;

    EventBus() { _events.reserve(32); }
    ~EventBus() { UnsubscribeAndClearAllEvents(); }
    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    // Appends the handler (a second subscription is a second call); a null handler is ignored.
    template <class T>
    void Subscribe(EventHandler<T> handler) {
        if (!handler) return;
        auto* cur = Current<T>();
        if (cur && cur->refs == 1) {  // no dispatch walks it: change it in place
            cur->handlers.push_back(std::move(handler));
            return;
        }
        auto* next = new eventbus_detail::HandlerList<T>();
        if (cur) {
            next->handlers.reserve(cur->handlers.size() + 1);
            next->handlers = cur->handlers;
        }
        next->handlers.push_back(std::move(handler));
        Store<T>(next);
    }

    // Removes the last occurrence of the handler. An emptied list removes the type's entry unless
    // keepEvent.
    template <class T>
    void Unsubscribe(const EventHandler<T>& handler, bool keepEvent = false) {
        if (!handler) return;
        Slot* slot = Find<T>();
        if (!slot) return;
        auto* cur = static_cast<eventbus_detail::HandlerList<T>*>(slot->list);
        size_t at = cur->handlers.size();
        for (size_t i = cur->handlers.size(); i-- > 0;)
            if (cur->handlers[i] == handler) {
                at = i;
                break;
            }
        const bool found = at < cur->handlers.size();
        if (cur->handlers.size() - (found ? 1 : 0) == 0 && !keepEvent) {
            Remove<T>();
            return;
        }
        if (!found) return;
        if (cur->refs == 1) {
            cur->handlers.erase(cur->handlers.begin() + static_cast<std::ptrdiff_t>(at));
            return;
        }
        auto* next = new eventbus_detail::HandlerList<T>();
        next->handlers.reserve(cur->handlers.size() - 1);
        for (size_t i = 0; i < cur->handlers.size(); ++i)
            if (i != at) next->handlers.push_back(cur->handlers[i]);
        Store<T>(next);
    }

    template <class T>
    void UnsubscribeAll(bool keepEvent = false) {
        if (!Find<T>()) return;
        if (keepEvent)
            Store<T>(new eventbus_detail::HandlerList<T>());
        else
            Remove<T>();
    }

    template <class T>
    void Publish(const T& event) {
        if (_eventsInCall >= MaxCallDepth) return;
        auto* list = Current<T>();
        if (!list || list->handlers.empty()) return;
        ++_eventsInCall;
        list->Retain();
        try {
            for (const auto& h : list->handlers) h.InvokeUnchecked(event);
        } catch (const std::exception& e) {
            engine::Log::Exception(e);
        } catch (...) {
            engine::Log::Exception(std::current_exception());
        }
        list->Release();
        --_eventsInCall;
    }

    // Drops every entry; running dispatches finish their lists.
    void UnsubscribeAndClearAllEvents();

    // Whether T has an entry (possibly an empty list), and its handler count.
    template <class T>
    bool HasEvent() const {
        return const_cast<EventBus*>(this)->Find<T>() != nullptr;
    }
    template <class T>
    int32_t HandlerCount() const {
        auto* list = const_cast<EventBus*>(this)->Current<T>();
        return list ? static_cast<int32_t>(list->handlers.size()) : 0;
    }
    int32_t EventsInCall() const { return _eventsInCall; }

private:
    struct Slot {
        eventbus_detail::ListBase* list = nullptr;  // null: no entry
    };

    template <class T>
    Slot* Find() {
        const auto id = static_cast<size_t>(eventbus_detail::EventTypeId<T>());
        if (id >= _events.size() || !_events[id].list) return nullptr;
        return &_events[id];
    }
    template <class T>
    eventbus_detail::HandlerList<T>* Current() {
        Slot* s = Find<T>();
        return s ? static_cast<eventbus_detail::HandlerList<T>*>(s->list) : nullptr;
    }
    template <class T>
    void Store(eventbus_detail::HandlerList<T>* list) {
        const auto id = static_cast<size_t>(eventbus_detail::EventTypeId<T>());
        if (id >= _events.size()) _events.resize(id + 1);
        if (_events[id].list) _events[id].list->Release();
        _events[id].list = list;
    }
    template <class T>
    void Remove() {
        Slot* s = Find<T>();
        if (!s) return;
        s->list->Release();
        s->list = nullptr;
    }

    std::vector<Slot> _events;
    int32_t _eventsInCall = 0;
};
