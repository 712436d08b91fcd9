#pragma once
// Geometry of bird flights and perches: quadratic Bezier paths sampled by count or spacing, their
// length, viewport tests and offsets along a turned direction.
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

namespace BezierPath {
engine::Vector3 Evaluate(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2, float t);
// n points at t = i / n for i = 1 .. n (the start left out, the end kept); none for n <= 0.
std::vector<engine::Vector3> Sample(int n, const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2);
// n = truncate(|p0 - p1| + |p1 - p2|) / spacing (integer division); none for spacing < 1.
std::vector<engine::Vector3> SampleBySpacing(int spacing, const engine::Vector3& p0, const engine::Vector3& p1,
                                             const engine::Vector3& p2);
float Length(const std::vector<engine::Vector3>& points);
}  // namespace BezierPath

namespace PointPlacement {
// 0 <= x <= 1, 0 <= y <= 1 and z > 0 in the camera's viewport; false without a camera.
bool IsInViewport(const engine::Camera* camera, const engine::Vector3& point);
engine::Vector3 RandomOnCircle(const engine::Vector3& center, float radius, float height);
// origin + (direction turned about up by a random yaw in [minYaw, maxYaw] degrees) x distance + up x height.
engine::Vector3 OffsetAlong(const engine::Vector3& origin, const engine::Vector3& direction, float distance, float height,
                            float minYaw, float maxYaw);
}  // namespace PointPlacement
