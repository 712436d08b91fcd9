/*
 * Supplies the curve and placement math for birds. A flight path is built from the outside in:
 * SampleBySpacing chooses a point count from the control polygon, Sample spreads that many
 * parameters, and Evaluate computes the positions. The functions keep no state of their own,
 * though the placement helpers draw from the shared random generator.
 */
#include "game/birds/PointPlacement.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace BezierPath {

engine::Vector3 Evaluate(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2, float t) {
    const float u = 1 - t;
    // The weights sum to 1; at t = 0.5 they are 0.25, 0.5 and 0.25, so the curve passes below a
    // raised control point.
    return p0 * (u * u) + p1 * (2 * t * u) + p2 * (t * t);
}

std::vector<engine::Vector3> Sample(int n, const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2) {
    std::vector<engine::Vector3> out;
    if (n <= 0) return out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) out.push_back(Evaluate(p0, p1, p2, static_cast<float>(i) / static_cast<float>(n)));
    return out;
}

std::vector<engine::Vector3> SampleBySpacing(int spacing, const engine::Vector3& p0, const engine::Vector3& p1,
                                             const engine::Vector3& p2) {
    if (spacing < 1) return {};
    const float polygon = (p0 - p1).magnitude() + (p1 - p2).magnitude();
    // An infinite or NaN length must be stopped here, because converting it to int is undefined.
    if (!std::isfinite(polygon)) return {};
    // A polygon shorter than the spacing gives a count of 0 and thus an empty path, which callers
    // must accept.
    return Sample(static_cast<int>(polygon) / spacing, p0, p1, p2);
}

float Length(const std::vector<engine::Vector3>& points) {
    float sum = 0;
    for (size_t i = 1; i < points.size(); ++i) sum += (points[i] - points[i - 1]).magnitude();
    return sum;
}

}  // namespace BezierPath

namespace PointPlacement {

bool IsInViewport(const engine::Camera* camera, const engine::Vector3& point) {
    if (!camera || engine::Screen::width() <= 0 || engine::Screen::height() <= 0) return false;
    const engine::Vector3 s = camera->WorldToScreenPoint(point);
    const float x = s.x / static_cast<float>(engine::Screen::width()), y = s.y / static_cast<float>(engine::Screen::height());
    // Depth is tested too, since a point behind the camera can still project inside the screen.
    return x >= 0 && x <= 1 && y >= 0 && y <= 1 && s.z > 0;
}

engine::Vector3 RandomOnCircle(const engine::Vector3& center, float radius, float height) {
    // Whole degrees measured from +z towards +x: 0 gives an offset of (0, radius) in x and z, 90
    // gives (radius, 0).
    const float a = static_cast<float>(engine::Random::Range(0, 360)) * 3.14159265f / 180.0f;
    return {center.x + std::sin(a) * radius, center.y + height, center.z + std::cos(a) * radius};
}

engine::Vector3 OffsetAlong(const engine::Vector3& origin, const engine::Vector3& direction, float distance, float height,
                            float minYaw, float maxYaw) {
    const float yaw = engine::Random::Range(minYaw, maxYaw);
    const engine::Vector3 turned = engine::Quaternion::AngleAxis(yaw, engine::Vector3::up) * direction;
    return origin + turned * distance + engine::Vector3::up * height;
}

}  // namespace PointPlacement
