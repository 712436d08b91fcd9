/*
 * Swings an arrow around a target at a fixed distance, towards the direction of steering. Each
 * Update stores the input, works out the wanted direction and moves the arrow part of the way
 * there. The distance is measured once, in Place, which must come before that movement: Start
 * calls it when a target is set, otherwise the first Update that has one.
 */
#include "game/race/ArrowView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/input/InputReader.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace {
// Brings an angle into the range above -180 up to 180: 270 becomes -90, and -180 becomes 180.
float Wrap(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}
}  // namespace

void ArrowView::Start() {
    if (target) Place();
}

void ArrowView::Place() {
    engine::Transform* t = GetTransform();
    t->SetParent(nullptr, true);
    distanceInFront = engine::Vector3::Distance(t->Position(), target->Position());
    placed_ = true;
}

engine::Vector3 ArrowView::InputDirection() const {
    const engine::Vector2 axis = inputReader ? inputReader->axisInput : lastInput_;
    if (axis.magnitude() > 0.01f) {
        const float own = GetTransform()->EulerAngles().y;
        // Adds the shortest turn to the arrow's own yaw. At 350 with input at 10, the difference
        // of -340 wraps to 20 and gives 370, the same direction as 10.
        const float yaw = own + Wrap(std::atan2(axis.x, axis.y) * engine::Mathf::Rad2Deg - own);
        const float r = yaw * engine::Mathf::Deg2Rad;
        return {std::sin(r), 0, std::cos(r)};
    }
    if (!target) return engine::Vector3::forward;
    engine::Vector3 f = target->Forward();
    f.y = 0;
    return f.sqrMagnitude() > 1e-12f ? engine::Vector3::Normalize(f) : engine::Vector3::forward;
}

void ArrowView::Update() {
    if (!target) {
        // The rider is gone: a detached arrow would stay behind.
        engine::Destroy(GetGameObject());
        return;
    }
    if (!placed_) Place();
    if (inputReader) {
        // Kept so that InputDirection still has an axis when the reader is gone.
        lastInput_ = inputReader->axisInput;
        inputYaw_ = std::atan2(lastInput_.x, lastInput_.y) * engine::Mathf::Rad2Deg;
    }
    engine::Transform* t = GetTransform();
    const engine::Vector3 centre = target->Position();
    const engine::Vector3 w = InputDirection();
    engine::Vector3 d = t->Position() - centre;
    d = d.sqrMagnitude() > 1e-12f ? engine::Vector3::Normalize(d) : w;
    const float alpha = engine::Vector3::Angle(d, w);
    if (alpha >= 0.1f) {
        // Comes to 0.6 for each angle that gets here, so 90 degrees turns by 54. The share is per
        // frame and does not scale with the frame time.
        const float share = std::min(0.6f * alpha, alpha) / alpha;
        const engine::Quaternion turn =
            engine::Quaternion::Slerp(engine::Quaternion::identity, engine::Quaternion::FromToRotation(d, w), share);
        const engine::Vector3 turned = turn * d;
        t->SetPosition(centre + turned * distanceInFront);
        // Looks at centre + turned × (distanceInFront + 1): along `turned`.
        if (turned.sqrMagnitude() > 1e-12f) t->SetRotation(engine::Quaternion::LookRotation(turned));
        // The rotation was taken from `turned`, so this lowering changes only the position; the
        // next frame's `d` starts from the lowered point.
        t->SetPosition(t->Position() - engine::Vector3{0, 0.5f, 0});
    } else {
        t->SetPosition(centre + w * distanceInFront);
    }
}
