/*
 * Builds a jump, two shakes and a local rotation from one tween class driven by a pair of
 * functions. In each factory the two lambdas share heap state: the first fills it with the start
 * value, and for shakes the drawn directions, when the tween begins; the second reads it to turn
 * progress into a pose. The begin function therefore has to run before the first apply.
 */
#include "engine/tween/TweenShapes.h"

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace engine::tween {

namespace {

constexpr float kPi = 3.14159265358979f;

// A tween that hands its linear progress (0..1) to a function, once begun.
class ShapeTween : public Tween {
public:
    ShapeTween(float duration, std::function<void()> begin, std::function<void(float)> apply)
        : begin_(std::move(begin)), apply_(std::move(apply)) {
        duration_ = duration < 0 ? 0 : duration;
        ease_ = Ease::Linear;
    }

protected:
    // The begin function may be empty, since calling an empty std::function throws; apply_ has no
    // such check and must be set.
    void Begin() override {
        if (begin_) begin_();
    }
    void Apply(float p) override { apply_(p); }

private:
    std::function<void()> begin_;
    std::function<void(float)> apply_;
};

TweenPtr Make(float duration, std::function<void()> begin, std::function<void(float)> apply) {
    auto t = std::make_shared<ShapeTween>(duration, std::move(begin), std::move(apply));
    detail::Register(t);
    return t;
}

// Shake offsets: one direction per vibration step, each within `randomness` degrees of the
// opposite of the last (about the up axis, tilted by a random pitch), scaled by the strength and
// faded linearly when asked; the last is zero.
struct Shake {
    // Holds n + 1 points, so at least two, which keeps the `size() - 2` in At from wrapping below
    // zero.
    std::vector<Vector3> points;
    void Build(float duration, float strength, int vibrato, float randomness, bool fadeOut) {
        // Duration 0.5 with vibrato 10 gives n = 5; with fadeOut the lengths are then 1, 0.8, 0.6,
        // 0.4 and 0.2 times the strength, followed by the zero point.
        const int n = std::max(1, static_cast<int>(std::round(static_cast<float>(vibrato) * duration)));
        points.assign(static_cast<size_t>(n) + 1, Vector3{});
        float yaw = Random::Range(0.0f, 360.0f);
        for (int i = 0; i < n; ++i) {
            // With randomness 90 the yaw turns by 90 to 270 degrees and the pitch stays within 45;
            // with 0 the shake swings along one horizontal line.
            if (i > 0) yaw = yaw + 180 + Random::Range(-randomness, randomness);
            const float pitch = Random::Range(-randomness, randomness) * 0.5f;
            const float s = fadeOut ? strength * (1.0f - static_cast<float>(i) / static_cast<float>(n)) : strength;
            const float y = yaw * kPi / 180, x = pitch * kPi / 180;
            points[static_cast<size_t>(i)] = Vector3{std::cos(x) * std::sin(y), std::sin(x), std::cos(x) * std::cos(y)} * s;
        }
    }
    // Blends between neighbouring points: for n = 5, p = 0.5 gives f = 2.5, halfway from point 2
    // to point 3. At p = 1 the index is held at n - 1 and u becomes 1, which yields the last
    // point.
    Vector3 At(float p) const {
        const float f = p * static_cast<float>(points.size() - 1);
        const size_t i = std::min(points.size() - 2, static_cast<size_t>(f));
        const float u = f - static_cast<float>(i);
        return points[i] + (points[i + 1] - points[i]) * u;
    }
};

}  // namespace

// Works in world space, adding a parabola to the straight path; 4 * u * (1 - u) peaks at 1 in
// mid-arc. With 2 jumps and power 3, p = 0.25 gives u = 0.5 and a lift of 3, and p = 0.5 is back
// on the path.
TweenPtr DOJump(Transform* t, Vector3 end, float power, int jumps, float duration) {
    auto start = std::make_shared<Vector3>();
    const int n = std::max(1, jumps);
    return Make(
        duration, [t, start] { *start = t->Position(); },
        [t, start, end, power, n](float p) {
            Vector3 at = *start + (end - *start) * p;
            const float f = p * static_cast<float>(n);
            const float u = f - std::floor(f);
            if (p < 1) at.y += power * 4 * u * (1 - u);
            t->SetPosition(at);
        });
}

TweenPtr DOShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    auto start = std::make_shared<Quaternion>();
    auto shake = std::make_shared<Shake>();
    return Make(
        duration,
        [=] {
            *start = t->LocalRotation();
            // Building here rather than in the factory gives a restarted tween fresh directions.
            shake->Build(duration, strength, vibrato, randomness, fadeOut);
        },
        [=](float p) { t->SetLocalRotation(p >= 1 ? *start : *start * Quaternion::Euler(shake->At(p))); });
}

TweenPtr DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    auto start = std::make_shared<Vector3>();
    auto shake = std::make_shared<Shake>();
    return Make(
        duration,
        [=] {
            *start = t->LocalPosition();
            shake->Build(duration, strength, vibrato, randomness, fadeOut);
        },
        [=](float p) { t->SetLocalPosition(p >= 1 ? *start : *start + shake->At(p)); });
}

// Blends the Euler angles axis by axis without seeking the shorter way round: from 350 to 10 it
// passes 180 at the midpoint.
TweenPtr DOLocalRotate(Transform* t, Vector3 euler, float duration) {
    auto start = std::make_shared<Vector3>();
    return Make(
        duration, [t, start] { *start = t->LocalRotation().eulerAngles(); },
        [=](float p) { t->SetLocalRotation(Quaternion::Euler(*start + (euler - *start) * p)); });
}

}  // namespace engine::tween
