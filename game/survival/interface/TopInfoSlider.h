#pragma once
// A progress bar with a "current/max" label (least form: the fill and the label as state; the
// animated form moves the fill over 1 s).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"

namespace engine::tween {
class Tween;
}

class TopInfoSlider : public engine::Behaviour {
public:
    static constexpr float kAnimateSeconds = 1.0f;
    float fill = 0;  // 0..1
    std::string label;
    int64_t current = 0, max = 0;

    void SetValue(int64_t value, int64_t maxValue);
    void SetValueAnimated(int64_t value, int64_t maxValue);

private:
    static float Ratio(int64_t value, int64_t maxValue);
    std::shared_ptr<engine::tween::Tween> tween_;
};
