/*
 * Turns a transform by scaling Euler angles and applying them on top of a base rotation. The base
 * is read when the tween begins, and moves on after a round if the loops are incremental.
 */
#include "engine/tween/RotateBy.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace engine::tween {

namespace {
class RotateByTween : public Tween {
public:
    RotateByTween(Transform* t, Vector3 delta, float duration, RotateLoop loop) : target_(t), delta_(delta), loop_(loop) {
        duration_ = duration < 0 ? 0 : duration;
        SetEase(Ease::Linear);
    }

protected:
    void Begin() override {
        if (Transform* t = target_.Get()) base_ = t->LocalRotation();
    }
    void Apply(float e) override {
        // The angles are scaled, not the quaternion, which would lose whole turns: 720 degrees at
        // e = 0.5 is one full turn.
        if (Transform* t = target_.Get()) t->SetLocalRotation(base_ * Quaternion::Euler(delta_ * e));
    }
    // Step calls this after applying a round's end value, so the new base equals the rotation just
    // shown and the next round goes on without a jump.
    void OnLoopRestart() override {
        if (loop_ == RotateLoop::Incremental) base_ = base_ * Quaternion::Euler(delta_);
    }

private:
    Ref<Transform> target_;
    Vector3 delta_;
    RotateLoop loop_;
    Quaternion base_ = Quaternion::identity;
};
}  // namespace

TweenPtr DOLocalRotateBy(Transform* t, Vector3 delta, float duration, RotateLoop loop) {
    auto tween = std::make_shared<RotateByTween>(t, delta, duration, loop);
    tween->SetLink(t);
    detail::Register(tween);
    return tween;
}

}  // namespace engine::tween
