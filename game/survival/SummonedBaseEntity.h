#pragma once
// A summoned unit's logic. SummonedModel is what its views watch; SummonedBaseEntity keeps the
// configuration, the followed character, the target and the attack bookkeeping. The storm cloud
// (SummonedStormyEntity) floats after the player, looks for a harvestable crop near the player,
// flies to attack range, attacks it and, when the projectile lands (or the attack's charge time
// runs out), harvests that crop and the crops around it for the player.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "data/observables/ObservableProperty.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "proto/public/public.pb.h"

namespace Core::Model::WorldV2::RoleConfig {
struct RoleCfg;
}
namespace engine {
class BehaviourTree;
}
class Character;
class EleEntity;

// The homeland's rules know the same record by its lower-case names: `attackPoint`, `movePoint`
// and `isAlive` are AttackPoint, MoveDestination and Active themselves; `position` is where the
// unit stands, written by the unit at Init and at the start of each frame.
class SummonedModel {
public:
    template <class T>
    using Observable = Vantor::Observables::Runtime::ObservableProperty<T>;

    Observable<engine::Vector3> LookTarget;
    // Each new value starts an attack presentation.
    Observable<engine::Vector3> AttackPoint;
    Observable<engine::Vector3> MoveDestination;
    // True from Init until Despawn.
    Observable<bool> Active;
    Observable<engine::Vector3> position;

    Observable<engine::Vector3>& attackPoint = AttackPoint;
    Observable<engine::Vector3>& movePoint = MoveDestination;
    Observable<bool>& isAlive = Active;

    SummonedModel() = default;
    // The names refer to this object's own values: a copy would point into the original.
    SummonedModel(const SummonedModel&) = delete;
    SummonedModel& operator=(const SummonedModel&) = delete;
};

namespace summoned {
// Distance on the ground plane (y ignored).
float HorizontalDistance(const engine::Vector3& a, const engine::Vector3& b);
// (to.x - from.x, 0, to.z - from.z) normalised; zero when at most 0.00001 long.
engine::Vector3 HorizontalDirection(const engine::Vector3& from, const engine::Vector3& to);
}  // namespace summoned

class SummonedBaseEntity : public engine::Behaviour {
public:
    engine::BehaviourTree* behaviorTree = nullptr;
    SummonedModel Model;
    engine::Ref<EleEntity> Target;
    double LastAttackTime = 0;  // real seconds since start-up
    bool AttackReleased = false;
    engine::Ref<Character> Owner;
    std::shared_ptr<::Core::Model::WorldV2::RoleConfig::RoleCfg> Cfg;
    std::function<void()> OnAttackHit;       // the projectile landed
    std::function<void()> OnAttackReleased;  // the attack animation released the shot

    void Init(std::shared_ptr<::Core::Model::WorldV2::RoleConfig::RoleCfg> inCfg, Character* inFollowTarget);
    // Model.position follows where the previous frame's move left the unit.
    void Update() override;
    // The attribute of the configuration, 0 when absent.
    float GetAttr(public_::BasicAttr attr) const;
    float GetAttr(int32_t attr) const { return GetAttr(static_cast<public_::BasicAttr>(attr)); }

    virtual void Follow() {}
    virtual bool IsNearOwner() { return true; }
    virtual bool FindTarget() { return false; }
    virtual void Attack() {}
    // Stops the tree; the model goes inactive.
    virtual void Despawn();
    virtual void ReleaseAttack() { AttackReleased = true; }
    virtual void ApplyHit() {}
};

class SummonedStormyEntity : public SummonedBaseEntity {
public:
    engine::Vector3 lastAttackPoint{0, 0, 0};
    std::deque<engine::Ref<EleEntity>> pendingHits;

    void Follow() override;
    bool IsNearOwner() override;
    bool FindTarget() override;
    void Attack() override;
    void ApplyHit() override;

    // The unit's object: the entity, its tree ("summoned_stormy_tree") and runner, the views and
    // the animator.
    static void BuildUnit(engine::GameObject& root);
};
