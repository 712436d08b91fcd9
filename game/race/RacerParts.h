#pragma once
// The parts a racer's logic owns and ticks on its shared record: the speed model, the turn
// meter, the progress along the track, the physics switch, the answers to contacts and pickups,
// and the racer's effects; and the racer's two behaviour states.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/race/IndexedStateMachine.h"

namespace engine {
class Collider;
class CapsuleCollider;
class GameObject;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace engine
class CharacterView;
class Racer;
struct CharacterFightData;

// A touch of another body as the racer's contact sensor reports it.
struct RaceContact {
    struct Point {
        engine::Vector3 point;
        engine::Vector3 normal;  // from the other body towards the racer
    };
    // Up to four points, held in place (a touch allocates nothing).
    struct Points {
        Point items[4];
        size_t count = 0;
        void push_back(const Point& p) {
            if (count < 4) items[count++] = p;
        }
        bool empty() const { return count == 0; }
        size_t size() const { return count; }
        const Point& operator[](size_t i) const { return items[i]; }
        const Point* begin() const { return items; }
        const Point* end() const { return items + count; }
    };
    engine::Collider* other = nullptr;
    std::string tag;
    Points points;
};

class SpeedController {
public:
    explicit SpeedController(Racer& racer) : racer_(racer) {}
    void Tick(float dt);
    void ScaleSpeed(float percent);

private:
    Racer& racer_;
};

class TurnRateTracker {
public:
    TurnRateTracker(CharacterView* view, Racer& racer);
    void Tick(float dt);

private:
    CharacterView* view_;
    Racer& racer_;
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
    ContactResponse(Racer& racer, CharacterView* view) : racer_(racer), view_(view) {}
    void HandleContactEnter(const RaceContact& contact);
    void HandleContactStay(const RaceContact& contact);
    engine::Vector3 GetPushDirection(const RaceContact& contact) const;

private:
    float Facing(const engine::Vector3& n) const;
    float BodySpeed() const;
    Racer& racer_;
    CharacterView* view_;
};

class TriggerResponse {
public:
    static constexpr const char* hitSounds[3] = {"SFX_Hit_Player_1", "SFX_Hit_Player_2", "SFX_Hit_Player_3"};
    explicit TriggerResponse(Racer& racer) : racer_(racer) {}
    void HandleTrigger(engine::Collider* other);
    void HandleHitFeedback(const RaceContact& contact);
    void HitSlowdown(float percent);

private:
    void HitSound() const;
    Racer& racer_;
};

// Racer states: racing (physics on, the per-step update) and finished (stopped).
class RacingState : public IndexedState {
public:
    explicit RacingState(Racer& racer) : racer_(racer) {}
    void Enter() override;
    void FixedTick(float dt) override;
    void Exit() override;

private:
    Racer& racer_;
};

class FinishedState : public IndexedState {
public:
    explicit FinishedState(Racer& racer) : racer_(racer) {}
    void Enter() override;

private:
    Racer& racer_;
};
