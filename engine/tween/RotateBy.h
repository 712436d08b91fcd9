#pragma once
// Rotations by Euler angles of any size (720 degrees turns twice): from the local rotation at the
// tween's start by `delta` over `duration`. With SetLoops, Incremental rounds go on from where the
// last one ended (an endless spin with -1 loops), Restart rounds start again from the start.
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

namespace engine::tween {

enum class RotateLoop { Restart, Incremental };

TweenPtr DOLocalRotateBy(Transform* t, Vector3 delta, float duration, RotateLoop loop = RotateLoop::Incremental);

}  // namespace engine::tween
