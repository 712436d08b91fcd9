#pragma once
// A component that forwards pointer events to entries added at run time (pointer clicks here),
// each entry a list of callbacks run in the order added.
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

enum class EventTriggerType : int32_t { PointerClick = 4 };

class EventTrigger : public Behaviour, public IPointerClickHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        std::vector<std::function<void(PointerEventData&)>> callback;
    };
    std::vector<Entry> triggers;

    void AddListener(EventTriggerType type, std::function<void(PointerEventData&)> f) {
        Entry e;
        e.eventID = type;
        e.callback.push_back(std::move(f));
        triggers.push_back(std::move(e));
    }
    void OnPointerClick(PointerEventData& e) override {
        const auto copy = triggers;  // a callback may add or remove entries
        for (const auto& entry : copy)
            if (entry.eventID == EventTriggerType::PointerClick)
                for (const auto& f : entry.callback)
                    if (f) f(e);
    }
};

}  // namespace engine::ui
