#include "engine/tween/PathTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace engine::tween {

Vector3 PolylineAt(const std::vector<Vector3>& points, float s) {
    if (points.empty()) return {};
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += Vector3::Distance(points[i - 1], points[i]);
    if (total <= 0) return points.front();
    float d = std::clamp(s, 0.0f, 1.0f) * total;
    for (size_t i = 1; i < points.size(); ++i) {
        const float seg = Vector3::Distance(points[i - 1], points[i]);
        if (d <= seg && seg > 0) return Vector3::LerpUnclamped(points[i - 1], points[i], d / seg);
        d -= seg;
    }
    return points.back();
}

namespace {
class PathTweenImpl : public Tween {
public:
    PathTweenImpl(Transform* t, std::vector<Vector3> path, float duration, bool orient)
        : target_(t), path_(std::move(path)), orient_(orient) {
        duration_ = duration < 0 ? 0 : duration;
        ease_ = Ease::Linear;
    }

protected:
    void Begin() override {
        points_.clear();
        if (target_) points_.push_back(target_->Position());
        points_.insert(points_.end(), path_.begin(), path_.end());
    }
    void Apply(float e) override {
        if (!target_ || points_.empty()) return;
        const Vector3 p = PolylineAt(points_, e);
        if (orient_) {
            Vector3 d = p - target_->Position();
            d.y = 0;
            if (d.sqrMagnitude() > 1e-10f) target_->SetRotation(Quaternion::LookRotation(Vector3::Normalize(d)));
        }
        target_->SetPosition(p);
    }

private:
    Ref<Transform> target_;
    std::vector<Vector3> path_, points_;
    bool orient_;
};
}  // namespace

TweenPtr DOPath(Transform* t, std::vector<Vector3> path, float duration, bool orient) {
    auto tw = std::make_shared<PathTweenImpl>(t, std::move(path), duration, orient);
    tw->SetLink(t ? t->GetGameObject() : nullptr);
    detail::Register(tw);
    return tw;
}

}  // namespace engine::tween
