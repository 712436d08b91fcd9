#pragma once
// The well's entry on the main interface: its fill is the counter's progress (pendingPg of the
// rule's totalPg) and moves at half the bar per second; a progress that wrapped runs to the end
// first, then starts again from empty.
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"

namespace engine::tween {
class Tween;
}

class ShellWishingEntry : public engine::Behaviour {
public:
    static constexpr float kSpeed = 0.5f;  // of the full bar per second
    float fill = 0.0f;                     // the slider image's fill

    // pendingPg / totalPg; 0 when totalPg is below 1.
    static float Progress(int64_t pendingPg, int64_t totalPg);
    void SetFill(float value) { fill = value; }
    void AnimateProgress(int64_t pendingPg, int64_t totalPg);
    // Opens the well's rules on the dialog stack.
    void OnClick();
    void OnDestroy() override;

private:
    std::shared_ptr<engine::tween::Tween> sequence_;
};
