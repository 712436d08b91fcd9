#pragma once
// Short-lived bubbles over elements telling why the player cannot interact with them yet (the
// value of the element's first interaction condition, e.g. a level to reach). One bubble per
// element: asking again while it shows only restarts its close.
#include <cstdint>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class InteractLimitBubble;

class InteractBubbleManager : public engine::Behaviour {
public:
    static constexpr const char* kBubbleResource = "Bubble/InteractLimitBubble";
    float delayedTime = 3;  // how long a bubble stays

    virtual void Init() {}
    virtual void Shutdown();
    virtual void ShowLimitBubble(int32_t elementId, int32_t value);
    void RemoveBubble(int32_t elementId);
    // The live bubble filed under the element; null when none.
    InteractLimitBubble* Bubble(int32_t elementId) const;

private:
    std::unordered_map<int32_t, engine::Ref<InteractLimitBubble>> bubbles_;
    bool warnedNoResource_ = false;
};
