#pragma once
// The guiding hand's looping tap, shown over what a guide or a prompt asks the player to press.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
namespace tween {
class Tween;
}
namespace ui {
class RectTransform;
}  // namespace ui
}  // namespace engine

// A press (down, smaller, turned) and a release, each in clickDuration.
class HandClickAnim : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RectTransform> handRectTransform;
    float clickDownDistance = -10.f;
    float clickDuration = 0.1f;
    float rotationAmount = -15.f;
    float scaleAmount = 0.9f;

    void Awake() override;
    void OnDestroy() override;
    // Takes the hand's current local placement as the rest pose.
    void TakeRestPose();
    void Play();
    void Stop();
    bool Playing() const;
    // The press and the release as tweens of the hand (for other hand animations).
    std::shared_ptr<engine::tween::Tween> Press(float duration);
    std::shared_ptr<engine::tween::Tween> Release(float duration);

private:
    std::shared_ptr<engine::tween::Tween> sequence_;
    engine::Vector3 restPosition_, restScale_{1, 1, 1};
    engine::Quaternion restRotation_;
};
