#pragma once
// The base of the tappable bubbles in the world (over buildings, animals, tiles, decorations): a
// tap is a ray from the world camera through the pointer onto the "UI" layer; a hit on a button of
// this bubble presses it and runs its click action once per tap.
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace engine {
struct RaycastHit;
namespace tween {
class Sequence;
}
}  // namespace engine

class PointBubbleBase : public engine::Behaviour {
public:
    static constexpr int kHitCapacity = 6;
    static constexpr float kRayLength = 100;

    std::function<void()> ClickAction;
    engine::Vector3 baseScale{1, 1, 1};

    PointBubbleBase();
    ~PointBubbleBase() override;

    // A dialog covers the home canvas or the phone is shown.
    static bool IsInputBlocked();
    // A child "Button" of `bubble` that the ray finds: a trigger box of `size` on the "UI" layer.
    static engine::GameObject* AddButton(engine::GameObject& bubble, engine::Vector3 size);
    // Down to 0.9 of the base scale over 0.1 s and back over 0.1 s.
    void PlayPress();

    // Subclasses that override these call them first.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<engine::RaycastHit[]> hits_;
    std::shared_ptr<engine::tween::Sequence> pressSequence_;
};
