#pragma once
// The progress bar of the panels floating over buildings: the bar at current / max (a maximum
// of 0 counts as 1) and the text "current/max" in short numbers. The animated form moves the bar
// over one second (a drop restarts it from empty) and writes the text at once.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

class WrappedSlider;

class TopInfoSlider : public engine::Behaviour {
public:
    static constexpr float kFillTime = 1.0f;

    WrappedSlider* slider = nullptr;
    int64_t current = 0;
    int64_t max = 1;
    engine::tween::TweenPtr fillTween;

    void SetValue(int64_t value, int64_t maximum);
    virtual void SetValueAnimated(int64_t value, int64_t maximum);
    virtual void RefreshText(int64_t value, int64_t maximum);
    void OnDestroy() override;
};
