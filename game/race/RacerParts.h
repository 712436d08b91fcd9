#pragma once
// The parts a racer's logic owns and ticks on its shared record: the speed model, the turn
// meter, the progress along the track, the physics switch, the answers to contacts and pickups,
// and the racer's effects. Each is handed the pieces of the racer it works on.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/race/RaceContact.h"

namespace engine {
class Collider;
class CapsuleCollider;
class GameObject;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace engine
class BuffList;
class CharacterView;
class IImpulseTarget;
class ImpulseSet;
struct CharacterFightData;

class SpeedController {
public:
    SpeedController(CharacterFightData& data, const BuffList& buffs) : data_(data), buffs_(buffs) {}
    void Tick(float dt);
    void ScaleSpeed(float percent);

private:
    CharacterFightData& data_;
    const BuffList& buffs_;
};

class TurnRateTracker {
public:
    TurnRateTracker(CharacterView* view, CharacterFightData& data);
    void Tick(float dt);

private:
    CharacterView* view_;
    CharacterFightData& data_;
    engine::Quaternion last_;
};

class ProgressTracker {
public:
    ProgressTracker(CharacterFightData& data, CharacterView* view) : data_(data), view_(view) {}
    void Tick(float dt);

private:
    CharacterFightData& data_;
    CharacterView* view_;
};

class PhysicsSwitch {
public:
    PhysicsSwitch(engine::Rigidbody* body, engine::Collider* collider) : body_(body), collider_(collider) {}
    void SetActive(bool active);

private:
    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<engine::Collider> collider_;
};

class RacerEffects {
public:
    explicit RacerEffects(engine::Transform* root);
    void SetSpeedEffect(float x);
    void PlayGold(const engine::Vector3& point);
    void PlayHit(bool active, const engine::Vector3& point);
    void PlaySlowDown(bool active);
    void HideAll();
    float speedEmission = 0;  // the speed lines' emission rate over time
    engine::Ref<engine::GameObject> speedEffect, hitEffect, slowDownEffect, goldEffect;

private:
    using Particles = std::vector<engine::Ref<engine::ParticleSystem>>;  // an effect's, found once
    static void Restart(const Particles& particles);
    Particles speedParticles_, hitParticles_, slowDownParticles_, goldParticles_;
};

class ContactResponse {
public:
    static constexpr float kHeadOn = -0.866f;
    // Pushes go to `impulses` (none once the record is finished), each owned by `owner`.
    ContactResponse(CharacterFightData& data, ImpulseSet& impulses, IImpulseTarget* owner, CharacterView* view)
        : data_(data), impulses_(impulses), owner_(owner), view_(view) {}
    void HandleContactEnter(const RaceContact& contact);
    void HandleContactStay(const RaceContact& contact);
    engine::Vector3 GetPushDirection(const RaceContact& contact) const;

private:
    float Facing(const engine::Vector3& n) const;
    float BodySpeed() const;
    void Push(const engine::Vector3& v);
    CharacterFightData& data_;
    ImpulseSet& impulses_;
    IImpulseTarget* owner_;
    CharacterView* view_;
};

class TriggerResponse {
public:
    static constexpr const char* hitSounds[3] = {"SFX_Hit_Player_1", "SFX_Hit_Player_2", "SFX_Hit_Player_3"};
    TriggerResponse(CharacterFightData& data, CharacterView* view, RacerEffects& effects, BuffList& buffs, SpeedController& speed);
    void HandleTrigger(engine::Collider* other);
    void HandleHitFeedback(const RaceContact& contact);
    void HitSlowdown(float percent);

private:
    void HitSound() const;
    CharacterFightData& data_;
    engine::Ref<CharacterView> view_;
    RacerEffects& effects_;
    BuffList& buffs_;
    SpeedController& speed_;
};
