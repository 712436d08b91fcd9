#pragma once
// Effect tweens of a transform that come back to where they started: a punch (a decaying
// oscillation towards an offset and past the start by `elasticity`), and shakes of the local
// position or rotation (random offsets within `strength`, `vibrato` changes a second, fading out).
// Each is linked to the object it moves, eases linearly and ends on the start value.
#include <cstdint>

#include "engine/tween/Tween.h"

namespace engine::tween {

TweenPtr DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
TweenPtr DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
TweenPtr DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10, uint32_t seed = 1);
// Strength in degrees about each axis.
TweenPtr DOShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10, uint32_t seed = 1);
TweenPtr DOLocalMove(Transform* t, Vector3 end, float duration);

// The punch's offset factor at t in [0, 1]: 0 at both ends, first lobe towards +1.
float PunchFactor(float t, int vibrato, float elasticity);

}  // namespace engine::tween
