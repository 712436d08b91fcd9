#pragma once
// The mover of a small creature that wanders around its home and runs away from what touches it.
// It walks the walkable mesh through its path agent: a wander picks a walkable point near it (or
// within `limitRadius` of `home`), an arrival idles for 2 to 4 s of real time before the next
// wander, and a flight runs `runawayMoveRange` away from the threat (the other way when that is
// not walkable or reachable), a hit knocks it away from the hitter in a hop and stuns it on
// landing. Without a path agent it stands where it is.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

class AnimalAnim;
class CharacterPathfind;
namespace engine::tween {
class Sequence;
}

// Fly: knocked back, in the air; Wait: landed, stunned.
enum class HitState : int32_t { Fly = 0, Wait = 1, Normal = 2 };

class CropMovableAgent : public engine::Behaviour {
public:
    float moveRange = 5;
    float runawayMoveRange = 12;
    float wanderSpeed = 3, runawaySpeed = 20;
    float limitRadius = -1;  // above 0: wandering stays within this square half-size around `home`
    CharacterPathfind* pathfind = nullptr;  // found on the object when not set
    AnimalAnim* anim = nullptr;             // found on the object when not set
    std::string audioName = "SFX_Animal_Flee";
    engine::Vector3 target;
    engine::Transform* home = nullptr;
    bool moving = false;
    float speed = 3;
    int32_t avoidancePriority = 0;
    float knockDistance = 5, jumpHeight = 2, knockDuration = 0.6f, stunPause = 1.2f, landSearchRadius = 3;
    HitState hitState = HitState::Normal;
    int flights = 0;               // run-aways started
    engine::Vector3 lastThreat{};  // what it last ran from

    void Awake() override;
    void Update() override;

    void Wander();
    // Replaces the pending wander with one after `seconds` of real time (checked each frame).
    void WanderAfter(float seconds);
    void RunAway(const engine::Vector3& from);
    void SetHome(engine::Transform* t) { home = t; }
    void SetAvoidancePriority(int priority);
    bool IsArrived() const;
    void MoveTo(const engine::Vector3& p);
    void StopMoving();
    // A hit is taken unless the agent is flying from the last one.
    bool CanBeHit() const { return hitState != HitState::Fly; }
    // Knocked `knockDistance` away from the hitter (landing on the walkable mesh), stunned for
    // `stunPause` after landing; false, and nothing restarted, while flying.
    bool Hit(const engine::Vector3& hitter);
    // Where a hit from `hitter` lands the agent.
    engine::Vector3 LandingPoint(const engine::Vector3& hitter) const;
    void OnDestroy() override;
    bool WanderPending() const { return wanderAt_ >= 0; }

private:
    engine::Vector3 WanderPoint() const;
    void PlayAnim(int32_t hash, float animSpeed);
    void KillTweens();
    double wanderAt_ = -1;  // unscaled time of the pending wander, -1 none
    std::shared_ptr<engine::tween::Sequence> hopSequence_, slideSequence_, stunCall_;
};
