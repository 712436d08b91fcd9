/*
 * Moves one target from where it stands to an end point over a set time, turning it to face its
 * path. StartArcMove puts the parameters into a shared ArcMove, and the coroutine Run calls its
 * Step once per frame. Step advances the clock and asks PositionAt, which keeps no state, for the
 * place.
 */
#include "game/survival/ArcMover.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Waits.h"

using engine::Vector3;

Vector3 ArcMove::PositionAt(const Vector3& start, const Vector3& end, bool useArc, float t, float amplitude, float frequency) {
    const float c = std::clamp(t, 0.0f, 1.0f);
    Vector3 base;
    if (useArc) {
        // The control point pulls the curve without lying on it: from (0,0,0) to (4,0,0) it is
        // (2,1,0), and at c = 0.5 the base is (2,0.5,0).
        const Vector3 control = (start + end) * 0.5f + Vector3(0, 1, 0);
        base = Vector3::LerpUnclamped(Vector3::LerpUnclamped(start, control, c), Vector3::LerpUnclamped(control, end, c), c);
    } else {
        base = start + (end - start) * c;
    }
    const Vector3 along = end - start;
    const float len = along.magnitude();
    const Vector3 dir = len <= 0.00001f ? Vector3(0, 0, 0) : along * (1.0f / len);
    // A move straight up or down, or of no length, gives a zero side and so no wobble.
    const Vector3 side = Vector3::Cross(dir, Vector3(0, 1, 0));
    return base + side * (amplitude * std::sin(t * frequency * 2.0f * 3.14159265358979f));
}

bool ArcMove::Step(float frameTime) {
    if (done_) return true;
    if (!p_.target) {
        done_ = true;
        return true;
    }
    if (!started_) {
        started_ = true;
        start_ = p_.target->Position();
    }
    // Tested before the clock advances, so a duration of zero ends here and is never divided by;
    // the end point is set one step after the time runs out.
    if (elapsed_ >= p_.duration) {
        p_.target->SetPosition(p_.endPosition);
        done_ = true;
        if (p_.onFinish) p_.onFinish();
        return true;
    }
    elapsed_ += frameTime;
    const float fraction = elapsed_ / p_.duration;
    const float t = p_.curve ? p_.curve(fraction) : fraction;
    const Vector3 position = PositionAt(start_, p_.endPosition, p_.useArc, t, p_.wobbleAmplitude, p_.wobbleFrequency);
    const Vector3 before = p_.target->Position();
    p_.target->SetPosition(position);
    const Vector3 moved = position - before;
    // A target that did not move has no direction to look along, so it keeps its rotation.
    if (moved.magnitude() > 0.00001f) p_.target->SetRotation(engine::Quaternion::LookRotation(moved));
    return false;
}

namespace {
engine::Task<void> Run(engine::Ref<engine::Behaviour> host, std::shared_ptr<ArcMove> move) {
    while (host && !move->Step(engine::Time::DeltaTime())) {
        co_await engine::NextFrame();
        if (!host) co_return;
    }
}
}  // namespace

void ArcMover::StartArcMove(engine::Behaviour* host, ArcMoveParams params) {
    Run(engine::Ref<engine::Behaviour>(host), std::make_shared<ArcMove>(std::move(params))).Forget();
}
