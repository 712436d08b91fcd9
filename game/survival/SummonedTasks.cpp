/*
 * Connects the nodes of a behaviour tree to a summoned unit. Each task binds the shared unit
 * variable when it awakes and reads the unit again on every update, failing or doing nothing when
 * there is none. The tasks pass data through the unit: CndNearAttackTarget fills Target, which the
 * range check, the move and the attack read, and the attack clears AttackReleased, on which
 * CndAttackCharge then waits.
 */
#include "game/survival/SummonedTasks.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/homeland/EleEntity.h"
#include "game/survival/Character.h"
#include "game/survival/SummonedBaseEntity.h"

using engine::BehaviourStatus;
using engine::Vector3;

namespace {
BehaviourStatus Answer(bool holds) { return holds ? BehaviourStatus::Success : BehaviourStatus::Failure; }
using summoned::HorizontalDirection;
using summoned::HorizontalDistance;
}  // namespace

namespace summoned_tasks {

void RegisterAll() {
    // The initialiser of a function static runs once, so each unit's Init may call this.
    static const bool done = [] {
        engine::BehaviourTaskRegistry::Register<CndAttackCharge>("CndAttackCharge");
        engine::BehaviourTaskRegistry::Register<CndNearAttackTarget>("CndNearAttackTarget");
        engine::BehaviourTaskRegistry::Register<CndNearFollowTarget>("CndNearFollowTarget");
        engine::BehaviourTaskRegistry::Register<CndTargetInAttackRange>("CndTargetInAttackRange");
        engine::BehaviourTaskRegistry::Register<ActMoveToTarget>("ActMoveToTarget");
        engine::BehaviourTaskRegistry::Register<ActSummonedAttack>("ActSummonedAttack");
        engine::BehaviourTaskRegistry::Register<ActSummonedFollow>("ActSummonedFollow");
        return true;
    }();
    (void)done;
}

}  // namespace summoned_tasks

void CndSummonedBasic::OnAwake() { summonedBase.Bind(Tree(), summoned_tasks::kUnitVariable); }
void ActSummonedBasic::OnAwake() { summonedBase.Bind(Tree(), summoned_tasks::kUnitVariable); }

void CndAttackCharge::OnStart() { timer = kChargeSeconds; }

// A release ends the wait with success and leaves the hit to the projectile's landing. When the
// time runs out first, the hit is applied here so that the attack is not lost. Time is checked
// before the release: with frames of 0.5 s the third update reaches 0 and applies the hit itself.
BehaviourStatus CndAttackCharge::OnUpdate() {
    SummonedBaseEntity* unit = Unit();
    if (!unit) return BehaviourStatus::Failure;
    timer -= engine::Time::DeltaTime();
    if (timer > 0) return unit->AttackReleased ? BehaviourStatus::Success : BehaviourStatus::Running;
    timer = kChargeSeconds;
    unit->AttackReleased = true;
    unit->ApplyHit();
    return BehaviourStatus::Success;
}

BehaviourStatus CndNearAttackTarget::OnUpdate() {
    SummonedBaseEntity* unit = Unit();
    if (!unit) return BehaviourStatus::Failure;
    const double now = engine::Time::RealtimeSinceStartup();
    // The interval is tested first, so no search runs while the unit must still wait. With an
    // interval of 2 and the last attack at 10.0, an update at 11.5 fails without searching and one
    // at 12.0 searches. A success leaves the crop found in Target.
    return Answer(unit->GetAttr(public_::BasicAttrAttackInterval) <= now - unit->LastAttackTime && unit->FindTarget());
}

// Success means that the unit is not near its owner and has to follow, the reverse of what the
// class name suggests.
bool CndNearFollowTarget::NeedsToFollow(SummonedBaseEntity& unit) { return !unit.IsNearOwner(); }

BehaviourStatus CndNearFollowTarget::OnUpdate() {
    SummonedBaseEntity* unit = Unit();
    return Answer(unit && NeedsToFollow(*unit));
}

bool CndTargetInAttackRange::IsInAttackRange(const SummonedBaseEntity& unit) {
    const EleEntity* target = unit.Target.Get();
    if (!target) return false;
    const float range = unit.GetAttr(public_::BasicAttrAttackRange);
    const float d = HorizontalDistance(unit.GetTransform()->Position(), target->GetTransform()->Position());
    // The tolerance matters just beyond the range, because the unit is sent to exactly that
    // distance and may stop slightly short. With a range of 3, 3.05 passes and 3.2 does not.
    return d <= range || std::fabs(d - range) <= 0.1f;
}

BehaviourStatus CndTargetInAttackRange::OnUpdate() {
    SummonedBaseEntity* unit = Unit();
    return Answer(unit && IsInAttackRange(*unit));
}

// With the target at (10, 0, 0), the unit at (4, 2, 0) and a range of 3, the destination is (7, 2,
// 0). An owner at (7.2, 0, 0) would be only 0.2 away, so it moves on to (8, 2, 0), still within
// range of the target.
void ActMoveToTarget::MoveToAttackPosition(SummonedBaseEntity& unit, const Vector3& t) {
    const Vector3 p = unit.GetTransform()->Position();
    const Vector3 d = HorizontalDirection(t, p);
    const float r = unit.GetAttr(public_::BasicAttrAttackRange);
    Vector3 dest(t.x + d.x * r, p.y, t.z + d.z * r);
    if (Character* owner = unit.Owner.Get()) {
        const Vector3 o = owner->GetTransform()->Position();
        if (HorizontalDistance(dest, o) < 0.5f) dest = dest + HorizontalDirection(dest, t) * 1.0f;
    }
    unit.Model.MoveDestination.SetValue(dest);
    // The look point is at the unit's own height, so the unit turns without tilting.
    unit.Model.LookTarget.SetValue(Vector3(t.x, p.y, t.z));
}

BehaviourStatus ActMoveToTarget::OnUpdate() {
    SummonedBaseEntity* unit = Unit();
    EleEntity* target = unit ? unit->Target.Get() : nullptr;
    if (!target) return BehaviourStatus::Failure;
    // Worked out again on each update, so the destination follows a target or an owner that moves.
    // Arrival is not reported here; CndTargetInAttackRange tells that.
    MoveToAttackPosition(*unit, target->GetTransform()->Position());
    return BehaviourStatus::Running;
}

BehaviourStatus ActSummonedAttack::OnUpdate() {
    SummonedBaseEntity* unit = Unit();
    // Attack returns silently without a target, so the check is made here to keep the tree from
    // waiting on an attack that never started.
    if (!unit || !unit->Target.Get()) return BehaviourStatus::Failure;
    unit->Attack();
    return BehaviourStatus::Success;
}

BehaviourStatus ActSummonedFollow::OnUpdate() {
    if (SummonedBaseEntity* unit = Unit()) unit->Follow();
    return BehaviourStatus::Success;
}
