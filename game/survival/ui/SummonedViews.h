#pragma once
// The views of a summoned unit: appear and vanish, a move that glides to its destination and
// turns towards its look target, an attack with a glow, and a projectile that flies a bolt from
// the unit to the attacked point (a straight run-up, then a homing arc). SummonedAnimatorState
// passes the attack animation's release event to its view.
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/survival/ArcMover.h"
#include "game/survival/SummonedViewBase.h"
#include "game/kit/BaseEffect.h"


class SummonedViewBaseCreateView : public SummonedViewBase {
public:
    static constexpr float kRemoveDelay = 1.5f;
    std::string appearEffect = "Cloud_VFX_Appear";
    std::string vanishEffect = "Cloud_VFX_Vanish";

    void Init() override { Appear(); }
    void Stop() override { Vanish(); }
    void Appear();
    // The vanish effect and state; the object goes kRemoveDelay seconds later.
    void Vanish();
};

class SummonedViewBaseMoveView : public SummonedViewBase {
public:
    static constexpr float kArrival = 0.1f;
    static constexpr float kPitch = -15.0f;
    float smoothTime = 0.2f;
    engine::Vector3 velocity{0, 0, 0};
    bool moving = false;
    engine::Vector3 destination{0, 0, 0};
    engine::Vector3 lookTarget{0, 0, 0};

    // Destinations within kArrival of the position are ignored.
    void MoveTo(engine::Vector3 dest);
    void SetLookTarget(engine::Vector3 point) { lookTarget = point; }
    void Move() { RequestState(SummonedViewState::Move); }
    void Idle() { RequestState(SummonedViewState::Idle); }
    void LateUpdate() override;
    void StepMove(float deltaSeconds);
    // At most RotationSpeed degrees per physics step towards the look target, pitch held.
    void StepTurn();
};

class SummonedViewBaseAttackView : public SummonedViewBase {
public:
    engine::Event<engine::Vector3> onAttack;
    std::string glowEffect = "Cloud_VFX_Glow";
    engine::Vector3 attackPoint{0, 0, 0};

    // Idle first so that a fresh Attack reaches the animator even after an attack.
    void PlayAttack(engine::Vector3 point);
    void PlayGlow();
    // The animation released the shot.
    void AnimFinish() override;
};

class ProjectileView : public SummonedViewBase {
public:
    float swingAmplitude = 0.3f;
    float swingFrequency = 3;
    float bombEffectOffset = 0.5f;
    float raceDis = 1.5f;
    float raceDuration = 0.5f;
    std::function<float(float)> curve;  // the homing phase's progress; none: linear
    engine::Event<> OnHit;
    std::string bulletEffect = "Cloud_VFX_Bullet";
    std::string hitEffect = "Cloud_VFX_Hit";
    engine::Ref<BaseEffect> bullet;  // the flying effect, or none
    engine::Vector3 targetPoint{0, 0, 0};

    // A new shot replaces one in flight (its bullet recycled, no hit).
    void Fire(engine::Vector3 point);
    void Home();
    void Impact();
    // Ends every flight, recycles the bullet; no hit.
    void Stop() override;
    void Update() override;
    bool Flying() const { return flight_.has_value(); }
    bool Homing() const { return homing_; }

private:
    void Launch(engine::Vector3 end, float duration, bool arc, std::function<float(float)> progress);
    std::optional<ArcMove> flight_;
    bool homing_ = false;
};

class SummonedAnimatorState : public engine::Behaviour {
public:
    static constexpr const char* kReleaseEvent = "AnimFinish";
    SummonedViewBase* summoned = nullptr;
    void AnimFinish();
    // An animation event by name; the release event calls AnimFinish.
    void OnClipEvent(const std::string& name);
};
