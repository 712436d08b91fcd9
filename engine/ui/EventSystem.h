#pragma once
// The interface event system: the pointer's screen position and the ray cast of a screen point
// against the interface graphics.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

struct RaycastResult {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    int32_t sortingOrder = 0;
    int32_t depth = 0;
};

class EventSystem : public Behaviour {
public:
    // The enabled event system made last, or null.
    static EventSystem* current();

    Vector2 pointerPosition;

    void OnEnable() override;
    void OnDisable() override;

    // Graphics whose screen rectangle holds the point: enabled, ray-cast targets, on active
    // objects, with no canvas group on the way up that blocks rays off; top-most first (higher
    // canvas sorting order, then later in the hierarchy).
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    bool IsPointerOverGameObject() const { return !RaycastAll(pointerPosition).empty(); }
    // A click at the point: the top-most hit's nearest Button takes it. False when none did.
    bool ClickAt(Vector2 screenPoint);
};

}  // namespace engine::ui
