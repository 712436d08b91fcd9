/*
 * Finds positions along a polyline by its length, and starts path tweens of the linear kind
 * through the general factory.
 */
#include "engine/tween/PathTween.h"

#include <algorithm>
#include <utility>

#include "engine/tween/CurvePath.h"

namespace engine::tween {

Vector3 PolylineAt(const std::vector<Vector3>& points, float s) {
    if (points.empty()) return {};
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += Vector3::Distance(points[i - 1], points[i]);
    if (total <= 0) return points.front();
    // Walks the segments with the distance left. Points at x = 0, 1 and 4 with s = 0.5 give d = 2:
    // 1 is used up by the first segment, and 1 of 3 in the second gives x = 2.
    float d = std::clamp(s, 0.0f, 1.0f) * total;
    for (size_t i = 1; i < points.size(); ++i) {
        const float seg = Vector3::Distance(points[i - 1], points[i]);
        if (d <= seg && seg > 0) return Vector3::LerpUnclamped(points[i - 1], points[i], d / seg);
        d -= seg;
    }
    return points.back();
}

TweenPtr DOPath(Transform* t, std::vector<Vector3> path, float duration, bool orient) {
    return DOPath(t, std::move(path), duration, PathType::Linear, orient);
}

}  // namespace engine::tween
