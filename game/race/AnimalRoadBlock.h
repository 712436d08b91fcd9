#pragma once
// A cow on the race track: it walks up and down along the track's spline, steers around what
// its radar sees, runs off when a racer comes up behind or towards it, and is knocked over,
// flung and stunned for 1.5 s when a racer rams it (racers pass through it meanwhile).
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/race/Impulse.h"
#include "game/race/IndexedStateMachine.h"

namespace engine {
class CatmullRomSpline;
class Rigidbody;
}  // namespace engine
class AnimalRoadBlock;
class Radar;

enum class AnimalStateId : int32_t { Idle = 0, Walk = 1, Run = 2, Blackout = 3, Max = 4 };
using RoadblockStateMachine = IndexedStateMachine<4, true>;

// The base of the animal's states: steering along the track.
class RoadblockState : public IndexedState {
public:
    explicit RoadblockState(AnimalRoadBlock& animal) : animal_(animal) {}
    void Enter() override { steerOffset = engine::Vector3::zero; }
    void FixedTick(float dt) override;
    engine::Vector3 steerOffset;
    float clearTimer = 0;

protected:
    AnimalRoadBlock& animal_;
};

class KnockedOverState : public RoadblockState {
public:
    using RoadblockState::RoadblockState;
    static constexpr float knockDuration = 1.5f;
    void Enter() override;
    void FixedTick(float dt) override;
    void Exit() override;
    float knockTimer = 0;
    float fallTimer = 0;  // restarts at each knock-over
};

class AnimalRoadBlock : public engine::Behaviour, public engine::TriggerHandler, public IImpulseTarget {
public:
    float speed = 0;
    float targetLenght = 3;
    int32_t dir = 1;
    float Mess = 1;
    float trackLength = 0;
    engine::Vector3 normal;
    engine::Vector3 momentum;
    engine::Ref<Radar> radar;
    std::string animation;  // the clip playing (recorded)
    float animationSpeed = 0;
    int32_t soundsPlayed = 0;

    AnimalRoadBlock();
    ~AnimalRoadBlock() override;
    void Awake() override;
    void Init(std::shared_ptr<const engine::CatmullRomSpline> spline);
    void FixedUpdate() override;
    // The startle trigger: a racer from behind chases it into a run; head-on turns it round.
    void OnTriggerEnter(engine::Collider* other) override;
    void KnockOut(const engine::Vector3& n);
    void ChangeState(AnimalStateId state) { states_.Change(static_cast<int32_t>(state)); }
    AnimalStateId State() const { return static_cast<AnimalStateId>(states_.Current()); }
    KnockedOverState& Knocked() { return *knocked_; }
    // Its body's collider stops touching the named physics layers (names without a layer
    // skipped), and touches every layer again.
    void ExcludeLayers(std::initializer_list<std::string_view> names);
    void ClearExcludedLayers();
    // While knocked over its body ignores the racers' layers.
    bool IgnoresRacers() const;
    // Its slow-down effects (the particle systems under "EffectRoot/Operate_Slow_Down"): shown and restarted, hidden.
    void ShowSlowDown();
    void HideSlowDown();

    void AddImpulse(const Impulse& impulse) { impulses_.Add(impulse); }
    void SetExternalVelocity(const engine::Vector3& v) override { momentum = v; }
    void AddExternalVelocity(const engine::Vector3& v) override { momentum += v; }
    void RemoveImpulse(Impulse* impulse) override { impulses_.Remove(impulse); }

    const engine::CatmullRomSpline* Spline() const { return spline_.get(); }
    engine::Rigidbody* Body() const { return body_.Get(); }
    void SetVelocity(const engine::Vector3& v);
    void PlayAnimation(const char* clip, float animSpeed);

private:
    std::shared_ptr<const engine::CatmullRomSpline> spline_;
    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<engine::Collider> collider_;
    std::vector<engine::Ref<engine::ParticleSystem>> slowDown_;
    ImpulseSet impulses_;
    RoadblockStateMachine states_;
    KnockedOverState* knocked_ = nullptr;
    bool initialised_ = false;
};

// The cow's wider trigger that startles it (on a child object).
class StartleTrigger : public engine::Behaviour, public engine::TriggerHandler {
public:
    engine::Ref<AnimalRoadBlock> animal;
    void OnTriggerEnter(engine::Collider* other) override {
        if (animal) animal->OnTriggerEnter(other);
    }
};
