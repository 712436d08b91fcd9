/*
 * Makes a scene object clickable by polling the primary mouse button and casting a ray from a
 * camera through the pointer. Update stores the result of a press, and OnRelease turns a matching
 * release into a click if the pointer stayed close. A group gathers the active buttons below it on
 * waking and gives them its camera.
 */
#include "ui/widgets/ColliderButton.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "foundation/kit/EngineKit.h"

namespace Vantor::UI::Widgets {

std::function<void()>& ColliderButton::OnPlayClickSound() {
    static std::function<void()> f;
    return f;
}
std::function<engine::Camera*()>& ColliderButton::SceneCameraFunc() {
    static std::function<engine::Camera*()> f;
    return f;
}

void ColliderButton::SetAction(engine::ui::ClickEvent::Listener action) {
    // Replaces everything, including listeners added through RegisterAction.
    m_onClick.RemoveAllListeners();
    m_onClick.AddListener(std::move(action));
}

void ColliderButton::Awake() { _collider = engine::Ref<engine::Collider>(GetComponent<engine::Collider>()); }

bool ColliderButton::HitTest() {
    // Looked up on the first test and then kept; an emptied reference is looked up again. Once a
    // camera function is set, its result stands even when null, with no fallback to the main
    // camera.
    if (!rayCamera) {
        engine::Camera* c = nullptr;
        if (auto& f = SceneCameraFunc())
            c = f();
        else
            c = engine::Camera::main();
        rayCamera = engine::Ref<engine::Camera>(c);
    }
    engine::Camera* camera = rayCamera.Get();
    if (!camera || !_collider) return false;
    engine::RaycastHit hit;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    // The mask holds just this object's layer: layer 8 gives 1 << 8 = 256, so colliders on other
    // layers neither receive nor block the ray.
    if (!engine::Physics::Raycast(ray, &hit, std::numeric_limits<float>::infinity(), 1 << GetGameObject()->Layer()))
        return false;
    return hit.collider == _collider.Get();
}

void ColliderButton::Update() {
    if (engine::Input::GetMouseButtonDown(0) && (IgnoreUIClick || !EngineKit::IsPointerOverInterface())) {
        downHitMe = HitTest();
        touchDownPosition = engine::Input::mousePosition();
    } else if (engine::Input::GetMouseButtonUp(0) && downHitMe && HitTest()) {
        OnRelease();
    }
}

void ColliderButton::OnRelease() {
    // Tested again on release, since interface may have come under the pointer after the press.
    if (!IgnoreUIClick && EngineKit::IsPointerOverInterface()) return;
    downHitMe = false;
    // With the default threshold of 10, a distance of exactly 10 still clicks. The press is
    // already used up by then, so a drag cannot click later.
    if ((engine::Input::mousePosition() - touchDownPosition).magnitude() > dragThreshold) return;
    m_onClick.Invoke();
    if (clickSound)
        if (auto& f = OnPlayClickSound()) f();
}

void ColliderButtonGroup::Awake() {
    buttons_.clear();
    // Active children: their own active flags up to the group (the hierarchy may still be
    // activating when the group wakes).
    for (auto* b : GetComponentsInChildren<ColliderButton>(true)) {
        bool active = true;
        for (engine::Transform* t = b->GetTransform(); t && t != GetTransform(); t = t->Parent())
            active = active && t->GetGameObject()->ActiveSelf();
        if (active) buttons_.push_back(b);
    }
    // Overwrites each button's camera, even with an empty one, in which case the button does its
    // own lookup at its next hit test.
    for (auto* b : buttons_) b->rayCamera = rayCamera;
}

}  // namespace Vantor::UI::Widgets
