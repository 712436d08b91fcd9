#pragma once
// A transform moved along a path of points in a given time: the start is the transform's position
// when the tween begins, then each point in order, at an even speed over the path's length (a
// straight run between points). With `orient` the transform looks along its direction of motion
// (horizontally). Linked to the transform's object.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

TweenPtr DOPath(Transform* t, std::vector<Vector3> path, float duration, bool orient = true);

// The position at the share `s` (0..1) of a polyline's length; the first point for an empty
// length. Exposed for paths sampled elsewhere.
Vector3 PolylineAt(const std::vector<Vector3>& points, float s);

}  // namespace engine::tween
