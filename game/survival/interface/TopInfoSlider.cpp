/*
 * Sets the bar at once or by tween; both ways kill the running tween first, or it would go on
 * overwriting the fill.
 */
#include "game/survival/interface/TopInfoSlider.h"

#include "engine/tween/Tween.h"

float TopInfoSlider::Ratio(int64_t value, int64_t maxValue) {
    // Avoids dividing by zero: an empty range counts as full.
    if (maxValue <= 0) return 1;
    const double r = double(value) / double(maxValue);
    return float(r < 0 ? 0 : r > 1 ? 1 : r);
}

void TopInfoSlider::SetValue(int64_t value, int64_t maxValue) {
    if (tween_) tween_->Kill();
    tween_.reset();
    current = value;
    max = maxValue;
    fill = Ratio(value, maxValue);
    label = std::to_string(value) + "/" + std::to_string(maxValue);
}

void TopInfoSlider::SetValueAnimated(int64_t value, int64_t maxValue) {
    if (tween_) tween_->Kill();
    current = value;
    max = maxValue;
    label = std::to_string(value) + "/" + std::to_string(maxValue);
    // Starts from the fill now on screen, while label and current already hold the new value.
    tween_ = engine::tween::ToFloat([this] { return fill; }, [this](const float& f) { fill = f; }, Ratio(value, maxValue),
                                    kAnimateSeconds);
    tween_->SetLink(GetGameObject());
}
