#pragma once
// Shaped tweens on a transform: a jump (arcs of a height `power`, `jumps` of them, while moving to
// the end), shakes of rotation or position (strength in degrees or units, `vibrato` direction
// changes per second, directions drawn within `randomness` degrees of the opposite of the last,
// fading out when asked) and a local rotation (punches are in TweenEffects.h). Every one ends exactly on its
// end value (the start value for shakes and punches). Random directions come from engine::Random.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEffects.h"  // punches

namespace engine::tween {

TweenPtr DOJump(Transform* t, Vector3 end, float power, int jumps, float duration);
TweenPtr DOShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut);
TweenPtr DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut);
TweenPtr DOLocalRotate(Transform* t, Vector3 euler, float duration);

}  // namespace engine::tween
