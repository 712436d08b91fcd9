#pragma once
// One thrown move of a summoned creature's projectile: straight or along a quadratic arc through
// the midpoint raised one unit, with a sideways wobble, on a progress curve; the target is put on
// the end point when the duration is used up.
#include <functional>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Behaviour;
class Transform;
}  // namespace engine

struct ArcMoveParams {
    engine::Transform* target = nullptr;
    engine::Vector3 endPosition;
    float duration = 0;
    float wobbleAmplitude = 0;
    float wobbleFrequency = 0;  // cycles over the whole move
    std::function<float(float)> curve;  // elapsed fraction -> progress; none: linear
    bool useArc = true;
    std::function<void()> onFinish;
};

// The per-frame routine of one move.
class ArcMove {
public:
    explicit ArcMove(ArcMoveParams params) : p_(std::move(params)) {}
    // One frame; true when the move has ended (the target on the end point, onFinish run).
    bool Step(float frameTime);
    bool Done() const { return done_; }
    // The position for progress t (unclamped) between start and the end point.
    static engine::Vector3 PositionAt(const engine::Vector3& start, const engine::Vector3& end, bool useArc, float t,
                                      float amplitude, float frequency);

private:
    ArcMoveParams p_;
    bool started_ = false, done_ = false;
    float elapsed_ = 0;
    engine::Vector3 start_;
};

class ArcMover {
public:
    // The host runs the move once per frame until it ends; nothing more once the host is gone.
    static void StartArcMove(engine::Behaviour* host, ArcMoveParams params);
    // Seconds a move of `distance` takes at `speed` (0 when the speed is not positive).
    static float Duration(float distance, float speed) { return speed > 0 ? distance / speed : 0.0f; }
};
