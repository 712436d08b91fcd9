#pragma once
// The interface event system: ray casts of screen points against the interface graphics and the
// pointer events of each frame.
//
// Each frame (in the input step, before any behaviour runs) the current event system reads the
// primary pointer (engine::Input) and sends:
//   enter/exit   when the top-most hit changes (to the nearest handler of each side);
//   down         at a press, to the nearest down handler of the hit (what takes it is the
//                press target; without one, the nearest click handler); initialise potential
//                drag to the nearest drag handler;
//   begin drag   once the pointer is more than dragThreshold pixels from the press position;
//                when the drag handler is not the press target, the press target gets its up
//                now and loses its click;
//   drag         on every later move while held;
//   up, click    at the release: up to the press target; click when the nearest click handler
//                of the object under the release is the press target and it is still eligible;
//                end drag to the drag handler when dragging;
//   scroll       to the nearest scroll handler of the hit.
// Right and middle presses send down/up/click with their button; they never drag.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"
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
    float dragThreshold = 10.0f;

    void OnEnable() override;
    void OnDisable() override;

    // Graphics whose screen rectangle holds the point: enabled, ray-cast targets, on active
    // objects, with no canvas group on the way up that blocks rays off, passing the image's alpha
    // hit threshold; top-most first (higher canvas sorting order, then later in the hierarchy).
    // Screen points are converted to canvas units by the canvas's scale factor.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    bool IsPointerOverGameObject() const { return !RaycastAll(pointerPosition).empty(); }
    // A click at the point: the top-most hit's nearest Button takes it. False when none did.
    bool ClickAt(Vector2 screenPoint);

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* go) { selected_ = Ref<GameObject>(go); }

    // The pointer step of one frame (called by the input step).
    void Process();
    // The live press of the primary pointer, when one is held.
    const PointerEventData* CurrentPress() const { return pressed_ ? &data_ : nullptr; }

private:
    void Press(PointerButton button, GameObject* hit);
    void Release(GameObject* hit);
    void Move(GameObject* hit);
    Ref<GameObject> selected_;
    PointerEventData data_;
    bool pressed_ = false;
    Ref<GameObject> enter_, rawPress_, press_, drag_;
    Vector2 lastPosition_;
};

}  // namespace engine::ui
