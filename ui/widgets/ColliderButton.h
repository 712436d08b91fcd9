/*
 * Declares a collider-based button behind the same interface as the animated one, and a group that
 * collects such buttons below an object. The sound and camera hooks are static and serve all
 * instances, while camera, press state and click event are kept per button. A press leaves its
 * result in downHitMe and its position in touchDownPosition, and the release needs both.
 */
#pragma once
// Tappable scene objects (namespace Vantor::UI::Widgets): a press and the following release of
// the primary pointer that both hit the object's own collider, without travelling, click it.
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/ClickEvent.h"
#include "ui/widgets/AnimatedButton.h"

namespace Vantor::UI::Widgets {

class ColliderButton : public engine::Behaviour, public Vantor::UI::Button::IButton {
public:
    static std::function<void()>& OnPlayClickSound();
    static std::function<engine::Camera*()>& SceneCameraFunc();
    static void SetOnPlayClickSound(std::function<void()> f) { OnPlayClickSound() = std::move(f); }
    static void SetSceneCameraFunc(std::function<engine::Camera*()> f) { SceneCameraFunc() = std::move(f); }

    // Set it beforehand to choose the camera; left empty, it is filled by the first hit test.
    engine::Ref<engine::Camera> rayCamera;
    bool IgnoreUIClick = false;
    bool clickSound = false;
    engine::ui::ClickEvent m_onClick;
    // In the units of the mouse position, measured straight from press to release, so a pointer
    // that wanders off and returns still clicks.
    float dragThreshold = 10;
    engine::Ref<engine::Collider> _collider;
    bool downHitMe = false;
    engine::Vector2 touchDownPosition;

    engine::Transform* trans() override { return GetTransform(); }
    // A fixed size that does not follow the collider; callers must not take it for the real
    // extent.
    engine::Vector2 size() override { return {300, 300}; }
    engine::ui::ClickEvent& onClick() override { return m_onClick; }

    void SetRayCamera(engine::Camera* camera) { rayCamera = engine::Ref<engine::Camera>(camera); }
    // Adds to the listeners already there, whereas SetAction replaces them.
    void RegisterAction(engine::ui::ClickEvent::Listener action) { m_onClick.AddListener(std::move(action)); }
    void SetAction(engine::ui::ClickEvent::Listener action);
    void RemoveAllAction() { m_onClick.RemoveAllListeners(); }

    void Awake() override;
    void Update() override;
    // The release step (also the engine's release-over-collider notification).
    void OnRelease();

private:
    bool HitTest();
};

class ColliderButtonGroup : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> rayCamera;
    const std::vector<ColliderButton*>& ButtonList() const { return buttons_; }
    void Awake() override;

private:
    // Filled once in Awake and not owning: buttons added, removed or switched on later do not
    // change the list.
    std::vector<ColliderButton*> buttons_;
};

}  // namespace Vantor::UI::Widgets
