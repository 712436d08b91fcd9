#pragma once
// The tasks of a summoned unit's behaviour tree. The unit binds itself into its tree as
// "SummonedBase"; conditions answer success or failure (the attack charge also running), actions
// hand the unit one step.
#include "engine/ai/BehaviourTask.h"

namespace engine {
struct Vector3;
}
class SummonedBaseEntity;

using SharedSummonedBase = engine::SharedVariable<SummonedBaseEntity*>;

namespace summoned_tasks {
inline constexpr const char* kUnitVariable = "SummonedBase";
// Registers every task class below under its own name (once).
void RegisterAll();
}  // namespace summoned_tasks

class CndSummonedBasic : public engine::ConditionalTask {
public:
    SharedSummonedBase summonedBase;
    void OnAwake() override;

protected:
    SummonedBaseEntity* Unit() const { return summonedBase.Get(); }
};

class ActSummonedBasic : public engine::BehaviourTask {
public:
    SharedSummonedBase summonedBase;
    void OnAwake() override;

protected:
    SummonedBaseEntity* Unit() const { return summonedBase.Get(); }
};

// Waits for the attack's release: running until it comes, at most 1.5 s; then the attack is
// marked released and its hit applied here.
class CndAttackCharge : public CndSummonedBasic {
public:
    static constexpr float kChargeSeconds = 1.5f;
    float timer = kChargeSeconds;
    void OnStart() override;
    engine::BehaviourStatus OnUpdate() override;
};

// The attack interval has passed since the last attack and a target is found (not looked for
// before).
class CndNearAttackTarget : public CndSummonedBasic {
public:
    engine::BehaviourStatus OnUpdate() override;
};

// The unit has left its band around the owner.
class CndNearFollowTarget : public CndSummonedBasic {
public:
    engine::BehaviourStatus OnUpdate() override;
    static bool NeedsToFollow(SummonedBaseEntity& unit);
};

class CndTargetInAttackRange : public CndSummonedBasic {
public:
    engine::BehaviourStatus OnUpdate() override;
    // The horizontal distance to the target (at the unit's height) is at most the attack range,
    // or within 0.1 of it; false without a target.
    static bool IsInAttackRange(const SummonedBaseEntity& unit);
};

// Moves to attack range of the target; running while the tree keeps it.
class ActMoveToTarget : public ActSummonedBasic {
public:
    engine::BehaviourStatus OnUpdate() override;
    // The destination at attack range on the unit's side of the target, at the unit's height,
    // moved 1.0 on towards the target when it falls within 0.5 of the owner.
    static void MoveToAttackPosition(SummonedBaseEntity& unit, const engine::Vector3& targetPosition);
};

class ActSummonedAttack : public ActSummonedBasic {
public:
    engine::BehaviourStatus OnUpdate() override;
};

class ActSummonedFollow : public ActSummonedBasic {
public:
    engine::BehaviourStatus OnUpdate() override;
};
