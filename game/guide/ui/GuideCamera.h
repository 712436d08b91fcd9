#pragma once
// The short camera visit of a guide target: input and the "Movement" stick are off while the
// "guide_camera" rig shows the target (after `delay`: 0.5 s, then `onFocused`, 2 s, the rig off,
// 1 s, then everything back and `onDone`). A visit cut short (its rig destroyed, e.g. by a scene
// change) still gives input and the stick back. Without the "guide_camera" template or an event
// system nothing happens at all.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class EventSystem;
}

class GuideCamera {
public:
    static constexpr const char* kRigTemplate = "guide_camera";
    static constexpr float kShowDelay = 0.5f, kHold = 2.f, kBack = 1.f;

    // The visit's rig, or null when nothing started.
    static engine::GameObject* Focus(engine::Transform* target, std::function<void()> onFocused, std::function<void()> onDone,
                                     float delay = 0);
    // The camera guides of animals: a visit of the role's object when the scene has it.
    static inline std::function<engine::Transform*(int32_t roleId)> FindRole;
    static inline std::vector<int32_t> Focused;
    static bool FocusOnRole(int32_t roleId);
    static void Reset() {
        FindRole = nullptr;
        Focused.clear();
    }
};

// The running visit, on its rig; gives input back however it ends.
class GuideCameraVisit : public engine::Behaviour {
public:
    engine::Ref<engine::ui::EventSystem> eventSystem;
    bool restored = false;
    engine::tween::TweenPtr sequence;
    void Restore();
    void OnDestroy() override;
};
