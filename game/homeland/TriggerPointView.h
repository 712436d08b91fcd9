#pragma once
// The marker on the ground at an element's trigger: pressed while the player stands in it (grown
// to 1.2 times and faded to half opacity over 0.2 s), released back.
#include <memory>

#include "engine/core/GameObject.h"

namespace engine::tween {
class Tween;
}

class TriggerPointView : public engine::Behaviour {
public:
    static constexpr float kDuration = 0.2f, kPressedScale = 1.2f, kPressedAlpha = 0.5f;
    float alpha = 1;
    bool Pressed() const { return pressed_; }
    void Press();
    void Release();
    void OnDestroy() override;

private:
    void To(float scale, float toAlpha);
    bool pressed_ = false;
    std::shared_ptr<engine::tween::Tween> scale_, fade_;
};
