#pragma once
// Element views with an object for their world-space widgets (bubbles, the guide arrow).
#include <cstdint>

namespace engine {
class GameObject;
}

class IHasUiRoot {
public:
    virtual ~IHasUiRoot() = default;
    virtual engine::GameObject* UiRoot() const = 0;

    // The widget root of the element's view in the current map; null without a view or a root.
    static engine::GameObject* Find(int32_t elementId);
};
