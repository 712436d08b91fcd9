/*
 * Moves a transform's scale, position or Euler angles away from a start value and back, and offers
 * a plain local move besides. On stepping, Begin reads the start through a getter and Apply then
 * writes that start plus an Offset, which the punch or shake subclass works out from progress. The
 * getter and setter pointers let the same two subclasses serve different properties. Linked ties a
 * new effect to the transform's object and registers it, while the local move gets its
 * registration from ToVector3.
 */
#include "engine/tween/TweenEffects.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace engine::tween {
namespace {

constexpr float kPi = 3.14159265358979f;

// A tween that writes start + offset(progress) and finishes on start.
class OffsetTween : public Tween {
public:
    using Get = Vector3 (*)(const Transform&);
    using Set = void (*)(Transform&, const Vector3&);
    OffsetTween(Transform* t, Get get, Set set, float duration) : target_(t), get_(get), set_(set) {
        duration_ = std::max(0.0f, duration);
        // Keeps p equal to plain progress; kDefaultEase would crowd the oscillations towards the
        // beginning.
        ease_ = Ease::Linear;
    }

protected:
    void Begin() override { start_ = target_ ? get_(*target_) : Vector3{}; }
    // Offsets are added to the captured start, not to the current value, so steps do not
    // accumulate. The last write is start_ itself, which leaves no rounding error behind.
    void Apply(float p) override {
        if (!target_) return;
        set_(*target_, p >= 1.0f ? start_ : start_ + Offset(p));
    }
    virtual Vector3 Offset(float p) = 0;
    Ref<Transform> target_;
    Get get_;
    Set set_;
    Vector3 start_{};
};

class PunchTween : public OffsetTween {
public:
    PunchTween(Transform* t, Get get, Set set, Vector3 punch, float duration, int vibrato, float elasticity)
        : OffsetTween(t, get, set, duration), punch_(punch), vibrato_(vibrato), elasticity_(elasticity) {}

protected:
    Vector3 Offset(float p) override { return punch_ * PunchFactor(p, vibrato_, elasticity_); }

private:
    Vector3 punch_;
    int vibrato_;
    float elasticity_;
};

class ShakeTween : public OffsetTween {
public:
    // A vibrato below 1 counts as 1, and seed 0 gives the same shake as seed 1.
    ShakeTween(Transform* t, Get get, Set set, Vector3 strength, float duration, int vibrato, uint32_t seed)
        : OffsetTween(t, get, set, duration), strength_(strength), vibrato_(std::max(1, vibrato)), state_(seed ? seed : 1) {}

protected:
    Vector3 Offset(float p) override {
        // A new random direction `vibrato` times a second, fading out over the tween.
        const int slot = int(p * duration_ * float(vibrato_));
        // The direction holds for a whole slot: with duration 0.5 and vibrato 10, p = 0.35 gives
        // 1.75, so slot 1. Starting slot_ at -1 makes the first step draw one.
        if (slot != slot_) {
            slot_ = slot;
            dir_ = Vector3(Next(), Next(), Next());
        }
        const float fade = 1.0f - p;
        return Vector3(dir_.x * strength_.x, dir_.y * strength_.y, dir_.z * strength_.z) * fade;
    }

private:
    // Uses the upper 24 bits of the state, a range a float holds exactly.
    float Next() {  // in [-1, 1]
        state_ = state_ * 1664525u + 1013904223u;
        return float(state_ >> 8) / float(1u << 24) * 2.0f - 1.0f;
    }
    Vector3 strength_;
    int vibrato_;
    uint32_t state_;
    int slot_ = -1;
    Vector3 dir_{};
};

Vector3 GetScale(const Transform& t) { return t.LocalScale(); }
void SetScale(Transform& t, const Vector3& v) { t.SetLocalScale(v); }
Vector3 GetPosition(const Transform& t) { return t.LocalPosition(); }
void SetPosition(Transform& t, const Vector3& v) { t.SetLocalPosition(v); }
Vector3 GetEuler(const Transform& t) { return t.LocalEulerAngles(); }
void SetEuler(Transform& t, const Vector3& v) { t.SetLocalEulerAngles(v); }

// With a null transform no link is set; the tween still runs its duration, but Apply writes
// nothing.
TweenPtr Linked(std::shared_ptr<Tween> tw, Transform* t) {
    tw->SetLink(t ? t->GetGameObject() : nullptr);
    detail::Register(tw);
    return tw;
}

}  // namespace

// Negative lobes shrink by elasticity, clamped to [0, 1]. With vibrato 2 and elasticity 0.5, t =
// 0.25 gives 1 * 0.75 = 0.75 and t = 0.75 gives -0.5 * 0.25 = -0.125.
float PunchFactor(float t, int vibrato, float elasticity) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    const float wave = std::sin(t * float(std::max(1, vibrato)) * kPi);
    const float decay = 1.0f - t;
    return (wave >= 0 ? wave : wave * std::clamp(elasticity, 0.0f, 1.0f)) * decay;
}

TweenPtr DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Linked(std::make_shared<PunchTween>(t, &GetScale, &SetScale, punch, duration, vibrato, elasticity), t);
}

TweenPtr DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Linked(std::make_shared<PunchTween>(t, &GetPosition, &SetPosition, punch, duration, vibrato, elasticity), t);
}

TweenPtr DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, uint32_t seed) {
    return Linked(std::make_shared<ShakeTween>(t, &GetPosition, &SetPosition, strength, duration, vibrato, seed), t);
}

TweenPtr DOShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato, uint32_t seed) {
    return Linked(std::make_shared<ShakeTween>(t, &GetEuler, &SetEuler, strength, duration, vibrato, seed), t);
}

// Unlike the effects above, it keeps the default ease and ends on `end`.
TweenPtr DOLocalMove(Transform* t, Vector3 end, float duration) {
    Ref<Transform> r(t);
    auto tw = ToVector3([r] { return r ? r->LocalPosition() : Vector3{}; },
                        [r](const Vector3& v) { if (r) r->SetLocalPosition(v); }, end, duration);
    tw->SetLink(t ? t->GetGameObject() : nullptr);
    return tw;
}

}  // namespace engine::tween
