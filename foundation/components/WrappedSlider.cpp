/*
 * Turns a fraction into a mask size along one axis of a stored full size. Length, SetLength and
 * SetValue first make sure Init has measured that size, and a resize in Init or SetLength ends by
 * applying the last fraction again.
 */
#include "foundation/components/WrappedSlider.h"

#include <cmath>

void WrappedSlider::Init() {
    // Set before the resizing, since SetValue below would otherwise call back into Init.
    initialized_ = true;
    const engine::Vector2 frame = SizeOf(boundTransform);
    if (autoAdaption && bgRect) {
        const engine::Vector2 bg = SizeOf(bgRect);
        if (std::fabs(bg.x - frame.x) > 0.01f) {
            fullSize_ = bg;
            Resize(boundTransform, bg);
            SetValue(value_);
            return;
        }
    }
    fullSize_ = frame;
}

float WrappedSlider::Length() {
    if (!initialized_) Init();
    return sliderType == SliderDirection::Horizontal ? fullSize_.x : fullSize_.y;
}

void WrappedSlider::SetLength(float length) {
    if (!initialized_) Init();
    const engine::Vector2 frame = SizeOf(boundTransform);
    fullSize_ = sliderType == SliderDirection::Horizontal ? engine::Vector2{length, frame.y} : engine::Vector2{frame.x, length};
    Resize(boundTransform, fullSize_);
    if (bgRect) Resize(bgRect, fullSize_);
    SetValue(value_);
}

void WrappedSlider::SetValue(float fraction) {
    if (!initialized_) Init();
    // Horizontal with a full size of 200 by 20 and a fraction of 0.25: the mask becomes 50 by 20.
    value_ = fraction;
    if (sliderType == SliderDirection::Horizontal)
        Resize(rectMask, {fullSize_.x * fraction, fullSize_.y});
    else
        Resize(rectMask, {fullSize_.x, fullSize_.y * fraction});
}
