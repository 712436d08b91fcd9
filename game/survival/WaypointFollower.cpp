/*
 * Steers a self-driven character towards a target and moves the guide point that such a driver can
 * follow along a track. Each Step of the follower either computes a new movement vector or takes
 * in an avoidance push, then writes the current vector to the input reader. The guide's Step
 * compares its own place on the spline with the racer's and sets its speed from the gap.
 */
#include "game/survival/WaypointFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputReader.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ObstacleSensors.h"

void WaypointFollower::SetSpeed(float speed) {
    engine::Log::Info("速度设置为" + std::to_string(speed));
    moveSpeed = speed;
}

// Called from Start and from Step, since an owner may step this before Start has run. A reader or
// target assigned earlier is kept.
void WaypointFollower::EnsureStarted() {
    if (started_) return;
    started_ = true;
    if (!inputReader) inputReader = engine::Ref<engine::InputReader>(GetComponent<engine::InputReader>());
    if (!targetPoint) {
        auto* target = engine::GameObject::Create(GetGameObject()->Name() + " Waypoint Target");
        targetPoint = engine::Ref<engine::Transform>(target->GetTransform());
        ownTarget_ = true;
    }
}

void WaypointFollower::Start() { EnsureStarted(); }

void WaypointFollower::OnDestroy() {
    if (ownTarget_ && targetPoint) engine::Destroy(targetPoint->GetGameObject());
}

void WaypointFollower::Update() {
    if (!steppedByOwner) Step(engine::Time::DeltaTime());
}

void WaypointFollower::Step(float frameTime) {
    EnsureStarted();
    // Returns before the input is written, so the axis keeps the last value it was given.
    if (isReversing || isEnd) return;
    if (state == FollowState::AvoidingObstacle) {
        Note(FollowState::AvoidingObstacle);
        // The frame after a push does not steer; sensors are read again on the next one. While
        // obstacles keep pushing, movementVector holds its last value.
        state = FollowState::FollowingPath;  // the avoidance keeps biasing later frames
    } else {
        FollowTarget(frameTime);
        if (state == FollowState::FollowingPath) Note(FollowState::FollowingPath);
    }
    if (inputReader) inputReader->axisInput = movementVector;
}

void WaypointFollower::Note(FollowState course) {
    if (logged_ == course) return;
    logged_ = course;
    engine::Log::Info(course == FollowState::AvoidingObstacle ? "避免障碍物" : "跟随目标点");
}

void WaypointFollower::FollowTarget(float frameTime) {
    const engine::Vector3 own = GetTransform()->Position();
    engine::Vector3 d = targetPoint ? targetPoint->Position() - own : engine::Vector3{};
    // Steering is flat: a target straight above or below gives a zero direction.
    d.y = 0;
    const float len = d.magnitude();
    const engine::Vector3 dir = len > 0.00001f ? d / len : engine::Vector3::zero;
    if (sensorScript && sensorScript->obstacleInPath) {
        engine::Vector3 sum;
        const engine::Vector3 fwd = GetTransform()->Forward();
        for (const auto& s : sensorScript->sensors) {
            if (s.weight <= 0) continue;
            // Without a usable normal the sensor contributes plain forward; otherwise forward is
            // slid along the surface that was hit.
            engine::Vector3 f = s.hitNormal.sqrMagnitude() < 1.17549435e-38f ? fwd : engine::Vector3::ProjectOnPlane(fwd, s.hitNormal);
            f = f.magnitude() > 0.00001f ? engine::Vector3::Normalize(f) : engine::Vector3::zero;
            // Sensors mounted on the right turn the direction left, the others turn it right:
            // forward (0, 0, 1) at +30 degrees becomes about (0.5, 0, 0.87).
            const float deg = s.mount && s.mount->LocalPosition().x > 0 ? -30.0f : 30.0f;
            const float r = deg * engine::Mathf::Deg2Rad, c = std::cos(r), sn = std::sin(r);
            sum += engine::Vector3{f.x * c + f.z * sn, f.y, f.z * c - f.x * sn};
        }
        if (sum.sqrMagnitude() >= 1e-10f) {
            const float sl = sum.magnitude();
            const engine::Vector3 n = sl > 0.00001f ? sum / sl : engine::Vector3::zero;
            // At the default smoothing of 5 a 0.02 s frame moves a tenth of the way; from 0.2 s on
            // the clamp gives 1, so a long frame cannot overshoot.
            const float t = std::clamp(avoidanceSmoothing * frameTime, 0.0f, 1.0f);
            avoidanceVector += (n * obstacleAvoidanceStrength - avoidanceVector) * t;
            state = FollowState::AvoidingObstacle;
            return;
        }
    }
    engine::Vector3 v{dir.x + avoidanceVector.x, avoidanceVector.y, dir.z + avoidanceVector.z};
    const float vl = v.magnitude();
    v = vl > 0.00001f ? v / vl : engine::Vector3::zero;
    movementVector = engine::Vector2{v.x, v.z} * (moveSpeed * frameTime);
}

void WayPointMoveProgress::Init(std::shared_ptr<const engine::CatmullRomSpline> track, float offset) {
    track_ = std::move(track);
    reachedEnd = false;
    trackLength = track_ ? track_->Length() : 0;
    // The follower holds a raw pointer; track_ above keeps the spline alive for it.
    splineFollower.spline = track_.get();
    splineFollower.percent = 0;
    // Half the given offset is used: 3 puts the guide 1.5 to the side.
    lateralOffset = offset * 0.5f;
    splineFollower.offset = {lateralOffset, 0};
    splineFollower.wrap = engine::SplineFollower::Wrap::PingPong;
    splineFollower.enabled = true;
    splineFollower.onEndReached = [this] {
        reachedEnd = true;
        followSpeed = 0;
        splineFollower.speed = 0;
        splineFollower.enabled = false;
    };
    // A second Init reuses the existing guide object.
    if (!guide) {
        auto* g = engine::GameObject::Create(GetGameObject()->Name() + " Guide");
        guide = engine::Ref<engine::Transform>(g->GetTransform());
    }
    guide->SetPosition(splineFollower.Position());
}

void WayPointMoveProgress::OnDestroy() {
    if (guide) engine::Destroy(guide->GetGameObject());
}

void WayPointMoveProgress::Step(float dt) {
    // Also keeps the divisions by trackLength below away from zero.
    if (reachedEnd || !splineFollower.spline || trackLength <= 0) {
        followSpeed = 0;
        splineFollower.speed = 0;
        return;
    }
    // The gap is a fraction of the track. On a length of 100, a lead of 0.05 gives speed 20, 0.065
    // gives 0 and 0.08 gives -5.
    const float g = splineFollower.percent - splineFollower.spline->Project(GetTransform()->Position());
    followSpeed = g <= 6 / trackLength ? 20.0f : (g > 7 / trackLength ? -5.0f : 0.0f);
    splineFollower.speed = followSpeed;
    splineFollower.Step(dt);
    if (guide) guide->SetPosition(splineFollower.Position());
}
