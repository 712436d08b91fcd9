#include "foundation/eventbus/EventBus.h"

#include <atomic>

namespace eventbus_detail {
int32_t NextEventTypeId() {
    static std::atomic<int32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace eventbus_detail

void EventBus::UnsubscribeAndClearAllEvents() {
    // Released after the slots are emptied: a list's last reference may be a running dispatch.
    std::vector<Slot> old;
    old.swap(_events);
    _events.reserve(32);
    for (Slot& s : old)
        if (s.list) s.list->Release();
}
