/*
 * Turns the decisions of a behaviour tree into values on the unit's model and harvests crops when
 * hits land. Init binds the unit into its tree and starts it; the tree's tasks then call Follow,
 * FindTarget and Attack. FindTarget stores the target, Attack publishes the attack point and
 * queues a hit, and ApplyHit takes the oldest queued hit and harvests. Nothing here moves the
 * unit: Follow writes a wished destination, and Update copies the transform's real position back
 * to the model.
 */
#include "game/survival/SummonedBaseEntity.h"

#include <cmath>

#include "engine/ai/BehaviourTree.h"
#include "engine/ai/BehaviourTreeRunner.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/homeland/SummonedHarvest.h"
#include "game/homeland/EleEntity.h"
#include "game/survival/Character.h"
#include "game/survival/SummonedTasks.h"
#include "game/survival/ui/SummonedViewManager.h"
#include "game/survival/ui/SummonedViews.h"
#include "model/RoleBird.h"

using engine::Vector3;

float summoned::HorizontalDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

Vector3 summoned::HorizontalDirection(const Vector3& from, const Vector3& to) {
    const Vector3 d(to.x - from.x, 0, to.z - from.z);
    const float len = d.magnitude();
    // From (0, 0, 0) to (3, 7, 4) the flat length is 5 and the result (0.6, 0, 0.8). Points above
    // each other have no direction, so the zero vector replaces a division by almost nothing.
    return len <= 0.00001f ? Vector3(0, 0, 0) : d * (1.0f / len);
}

namespace {
using summoned::HorizontalDirection;
using summoned::HorizontalDistance;
}  // namespace

void SummonedBaseEntity::Init(std::shared_ptr<::Core::Model::WorldV2::RoleConfig::RoleCfg> inCfg, Character* inFollowTarget) {
    Cfg = std::move(inCfg);
    Owner = engine::Ref<Character>(inFollowTarget);
    // Set before Active, so that whoever reacts to the activation already reads the real position.
    Model.position.SetValue(GetTransform()->Position());
    Model.Active.SetValue(true);
    behaviorTree = GetGameObject()->GetComponent<engine::BehaviourTree>();
    if (behaviorTree) {
        // The task classes and the unit variable must be in place before EnableBehavior, because
        // the tasks look the unit up by that variable's name.
        summoned_tasks::RegisterAll();
        if (!GetComponent<engine::BehaviourTreeRunner>()) GetGameObject()->AddComponent<engine::BehaviourTreeRunner>();
        behaviorTree->SetVariable(summoned_tasks::kUnitVariable, static_cast<SummonedBaseEntity*>(this));
        behaviorTree->EnableBehavior();
    }
    // Both callbacks capture this, so they must not be called once the unit is gone. They go
    // through virtual methods, so a derived unit's ApplyHit is the one that runs.
    OnAttackReleased = [this] { ReleaseAttack(); };
    OnAttackHit = [this] { ApplyHit(); };
}

void SummonedBaseEntity::Update() { Model.position.SetValue(GetTransform()->Position()); }

// A missing configuration or attribute reads as 0, which the callers take as a real value: an
// absent attack interval, for instance, means no wait between attacks.
float SummonedBaseEntity::GetAttr(public_::BasicAttr attr) const {
    if (!Cfg) return 0.0f;
    const float* v = Cfg->basicAttr.Find(attr);
    return v ? *v : 0.0f;
}

void SummonedBaseEntity::Despawn() {
    // Stopped first, so that no task writes new destinations to a model that is already inactive.
    // The object itself is not destroyed here.
    if (behaviorTree) behaviorTree->DisableBehavior();
    Model.Active.SetValue(false);
}

void SummonedStormyEntity::Follow() {
    Character* owner = Owner.Get();
    if (!owner) return;
    const Vector3 o = owner->GetTransform()->Position();
    const Vector3 p = GetTransform()->Position();
    const Vector3 v = HorizontalDirection(o, p);
    // Closer than 0.5 the cloud backs off to 1 from the owner, otherwise it goes to 2, on the side
    // where it already is. With the owner at (0, 0, 0) and the cloud at x = 5, the destination is
    // (2, 1, 0). Both distances lie in the band that IsNearOwner accepts.
    const float k = HorizontalDistance(o, p) < 0.5f ? 1.0f : 2.0f;
    Model.MoveDestination.SetValue(Vector3(o.x + k * v.x, o.y + 1, o.z + k * v.z));
    Model.LookTarget.SetValue(o);
}

bool SummonedStormyEntity::IsNearOwner() {
    Character* owner = Owner.Get();
    if (!owner) return true;
    const float dist = HorizontalDistance(owner->GetTransform()->Position(), GetTransform()->Position());
    if (dist > 2.0f) return false;
    // Too close counts as not near as well, so distances of 0.3 and 2.5 both make the tree call
    // Follow, while 1.2 lets the cloud rest.
    return dist >= 0.5f;
}

bool SummonedStormyEntity::FindTarget() {
    Character* owner = Owner.Get();
    if (!owner) return false;
    EleEntity* found = nullptr;
    // The search is centred on the owner, not on the cloud, so the cloud is not drawn further and
    // further away from crop to crop. When nothing is found, the previous Target stays.
    if (!SummonedHarvest::TryFindNearestCrop(owner->GetTransform()->Position(),
                                             GetAttr(public_::BasicAttrVisionRange), found))
        return false;
    Target = engine::Ref<EleEntity>(found);
    return true;
}

void SummonedStormyEntity::Attack() {
    EleEntity* target = Target.Get();
    if (!target) return;
    Vector3 t = target->GetTransform()->Position();
    // A repeated attack on the same spot must still give AttackPoint a new value, so a point
    // within 0.00001 of the last one is shifted by up to 0.1. The shifted point is remembered, so
    // the next attack on that crop can use its exact position again.
    if ((t - lastAttackPoint).sqrMagnitude() < 1e-10f) t = t + engine::Random::InsideUnitSphere() * 0.1f;
    lastAttackPoint = t;
    // Cleared before AttackPoint is published, so a release that answers the new point is not
    // overwritten.
    AttackReleased = false;
    Model.LookTarget.SetValue(t);
    Model.AttackPoint.SetValue(t);
    LastAttackTime = engine::Time::RealtimeSinceStartup();
    pendingHits.push_back(Target);
}

void SummonedStormyEntity::ApplyHit() {
    // The charge time running out may already have used up the entry; a projectile that lands
    // later then finds an empty queue and harvests nothing.
    if (pendingHits.empty()) return;
    engine::Ref<EleEntity> entry = pendingHits.front();
    // Removed even when its crop no longer exists, so that each hit uses up exactly one attack.
    pendingHits.pop_front();
    if (EleEntity* crop = entry.Get()) SummonedHarvest::HarvestAround(crop, GetAttr(public_::BasicAttrDamageRange));
}

namespace {
// Triggers named after the view states; the attack clip's event releases the shot.
std::shared_ptr<const engine::AnimatorController> StormController() {
    // Built on the first call and shared by the storm clouds.
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        using T = engine::AnimatorControllerParameterType;
        for (auto s : {SummonedViewState::Default, SummonedViewState::Idle, SummonedViewState::Move,
                       SummonedViewState::Appear, SummonedViewState::Disappear, SummonedViewState::Attack})
            c->parameters.emplace_back(SummonedViewStateName(s), T::Trigger);
        c->layers = {"Base Layer"};
        engine::AnimationClip attack;
        attack.name = "Attack";
        attack.length = 1.0f;
        // The release comes halfway through the clip and ends the wait of CndAttackCharge through
        // AttackReleased.
        attack.events.push_back({0.5f, SummonedAnimatorState::kReleaseEvent});
        c->actionClips.emplace_back("Attack", attack);
        return c;
    }();
    return controller;
}
}  // namespace

void SummonedStormyEntity::BuildUnit(engine::GameObject& root) {
    auto* unit = root.AddComponent<SummonedStormyEntity>();
    root.AddComponent<engine::BehaviourTree>()->externalBehaviour = "summoned_stormy_tree";
    root.AddComponent<engine::BehaviourTreeRunner>();
    auto* create = root.AddComponent<SummonedViewBaseCreateView>();
    auto* move = root.AddComponent<SummonedViewBaseMoveView>();
    auto* attack = root.AddComponent<SummonedViewBaseAttackView>();
    auto* projectile = root.AddComponent<ProjectileView>();
    // Eases in and out: 0 stays 0, 0.25 gives about 0.156, 0.5 gives 0.5 and 1 gives 1.
    projectile->curve = [](float x) { return x * x * (3 - 2 * x); };
    engine::GameObject* model = engine::GameObject::Create("Model", root.GetTransform());
    auto* animator = model->AddComponent<engine::Animator>();
    animator->SetController(StormController());
    auto* state = model->AddComponent<SummonedAnimatorState>();
    state->summoned = attack;
    // Clip events arrive at the animator on the child object; this passes them to the state
    // component, which holds the attack view on the root.
    animator->eventSink = engine::Delegate<void(const std::string&)>(state, &SummonedAnimatorState::OnClipEvent);
    auto* views = root.AddComponent<SummonedViewManager>();
    views->summonedViewBaseAttackView = attack;
    views->summonedViewBaseCreateView = create;
    views->summonedViewBaseMoveView = move;
    views->projectileView = projectile;
    views->summonedBehaviours = {create, move, attack, projectile};
    views->animator = animator;
    views->summonedBaseEntity = unit;
}
