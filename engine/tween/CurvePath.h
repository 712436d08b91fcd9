#pragma once
// Path tweens by kind: straight runs at an even speed over the path's length (as DOPath), or a
// Catmull-Rom curve through the transform's start and every point (the end points doubled), each
// segment an equal share of the time. The tween's ease (a named one or an authored curve) and its
// OnUpdate call apply as to any tween; the default ease here is linear.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

enum class PathType { Linear, CatmullRom };

// The point at the share `s` (0..1, clamped) of a Catmull-Rom curve through `points`; the first
// point for a single one, the origin for none.
Vector3 CatmullRomAt(const std::vector<Vector3>& points, float s);

TweenPtr DOPath(Transform* t, std::vector<Vector3> path, float duration, PathType type, bool orient = false);

}  // namespace engine::tween
