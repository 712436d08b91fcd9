#pragma once
// The ease-out-back curve: past 1 by an amount set by `overshoot`, then back (0 at 0, 1 at 1).
namespace engine::tween {

inline float OutBack(float t, float overshoot = 1.70158f) {
    const float u = t - 1.0f;
    return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
}

}  // namespace engine::tween
