/*
 * Moves a transform along a curve or a polyline. When the tween begins, the transform's position
 * is put in front of the given points; each step then samples that list at the eased share, turns
 * the transform if asked and moves it. The factory links the tween to the game object and
 * registers it with the runner.
 */
#include "engine/tween/CurvePath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/PathTween.h"

namespace engine::tween {

Vector3 CatmullRomAt(const std::vector<Vector3>& points, float s) {
    if (points.empty()) return {};
    if (points.size() == 1) return points.front();
    const size_t segments = points.size() - 1;
    const float x = std::clamp(s, 0.0f, 1.0f) * static_cast<float>(segments);
    // At s = 1 x equals the segment count, so the index is held at the last segment, with u = 1.
    // Four points at s = 0.5 give x = 1.5: segment 1, halfway.
    const size_t i = std::min(static_cast<size_t>(x), segments - 1);
    const float u = x - static_cast<float>(i), u2 = u * u, u3 = u2 * u;
    const Vector3& p1 = points[i];
    const Vector3& p2 = points[i + 1];
    const Vector3& p0 = i == 0 ? p1 : points[i - 1];
    const Vector3& p3 = i + 2 < points.size() ? points[i + 2] : p2;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 + (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) * 0.5f;
}

namespace {
class CurvePathTween : public Tween {
public:
    CurvePathTween(Transform* t, std::vector<Vector3> path, float duration, PathType type, bool orient)
        : target_(t), path_(std::move(path)), type_(type), orient_(orient) {
        duration_ = duration < 0 ? 0 : duration;
        ease_ = Ease::Linear;
    }

protected:
    // The start is read here and not on creation, so a path placed later in a sequence sets off
    // from where the earlier steps left the transform.
    void Begin() override {
        points_.clear();
        if (target_) points_.push_back(target_->Position());
        points_.insert(points_.end(), path_.begin(), path_.end());
    }
    void Apply(float e) override {
        if (!target_ || points_.empty()) return;
        const Vector3 p = type_ == PathType::CatmullRom ? CatmullRomAt(points_, e) : PolylineAt(points_, e);
        if (orient_) {
            // The direction runs from the old position to the new one, so this has to come before
            // SetPosition. A step too short to give a direction keeps the rotation.
            Vector3 d = p - target_->Position();
            d.y = 0;
            if (d.sqrMagnitude() > 1e-10f) target_->SetRotation(Quaternion::LookRotation(Vector3::Normalize(d)));
        }
        target_->SetPosition(p);
    }

private:
    Ref<Transform> target_;
    std::vector<Vector3> path_, points_;
    PathType type_;
    bool orient_;
};
}  // namespace

TweenPtr DOPath(Transform* t, std::vector<Vector3> path, float duration, PathType type, bool orient) {
    auto tw = std::make_shared<CurvePathTween>(t, std::move(path), duration, type, orient);
    tw->SetLink(t ? t->GetGameObject() : nullptr);
    detail::Register(tw);
    return tw;
}

}  // namespace engine::tween
