#pragma once
// A no-argument event as interface layouts use it: listeners bound in the layout (persistent)
// plus listeners added at run time. RemoveAllListeners removes only the run-time ones. The
// persistent listeners run first.
#include "engine/base/Delegate.h"
#include "engine/base/Event.h"

namespace engine::ui {

class ClickEvent {
public:
    using Listener = Delegate<void()>;
    void AddListener(Listener l) { runtime_.Add(std::move(l)); }
    void RemoveListener(const Listener& l) { runtime_.Remove(l); }
    void RemoveAllListeners() { runtime_.Clear(); }
    void AddPersistentListener(Listener l) { persistent_.Add(std::move(l)); }
    int32_t ListenerCount() const { return persistent_.Count() + runtime_.Count(); }
    void Invoke() const {
        persistent_.Invoke();
        runtime_.Invoke();
    }

private:
    Event<> persistent_;
    Event<> runtime_;
};

}  // namespace engine::ui
