#pragma once
// Wires a summoned unit's views to its model: the views' state requests drive the animator, the
// model's values drive the views, and the two attack moments (shot released, bolt landed) go
// back to the unit. Bound while the component is enabled; the model bindings fire while the
// object is inactive too.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "game/survival/SummonedViewBase.h"

namespace engine {
class Animator;
}
class SummonedBaseEntity;
class SummonedViewBaseAttackView;
class SummonedViewBaseCreateView;
class SummonedViewBaseMoveView;
class ProjectileView;

class SummonedViewManager : public engine::Behaviour {
public:
    SummonedViewBaseAttackView* summonedViewBaseAttackView = nullptr;
    SummonedViewBaseCreateView* summonedViewBaseCreateView = nullptr;
    SummonedViewBaseMoveView* summonedViewBaseMoveView = nullptr;
    ProjectileView* projectileView = nullptr;
    std::vector<SummonedViewBase*> summonedBehaviours;
    engine::Animator* animator = nullptr;
    SummonedBaseEntity* summonedBaseEntity = nullptr;
    SummonedViewState currentState = SummonedViewState::Default;

    void OnEnable() override;
    void OnDisable() override;
    // Advances the animator (its clip events release the attack).
    void Update() override;

    void OnStateChange(SummonedViewState state);
    void OnActiveChanged(bool active);
    void OnAttackReleased(engine::Vector3 point);
    void OnProjectileHit();

private:
    void BindModel();
    void UnbindModel();
    void OnAttackPoint(engine::Vector3 point);
    void OnMoveDestination(engine::Vector3 point);
    void OnLookTarget(engine::Vector3 point);
    bool bound_ = false;
};
