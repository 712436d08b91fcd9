/*
 * Connects a unit's model, its views and its animator through delegates that last from OnEnable to
 * OnDisable. Model values go down to the move and attack views, or start and stop the listed
 * views, while the views' state requests come back and become animator triggers. An attack makes a
 * round trip: the model's attack point starts the attack view, its release goes to the unit and
 * the projectile, and the projectile's hit goes to the unit again.
 */
#include "game/survival/ui/SummonedViewManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "game/survival/SummonedBaseEntity.h"
#include "game/survival/ui/SummonedViews.h"

using engine::Vector3;

void SummonedViewManager::OnEnable() {
    // Keeps a repeated enable from adding the handlers twice, since OnDisable removes each of them
    // once.
    if (bound_) return;
    bound_ = true;
    SummonedBaseEntity* unit = summonedBaseEntity;
    for (SummonedViewBase* view : summonedBehaviours) {
        if (!view) continue;
        view->onStateChanged.Add(engine::Delegate<void(SummonedViewState)>(this, &SummonedViewManager::OnStateChange));
        // The lambda holds the unit pointer as it is now, so a unit assigned later reaches the
        // views only at the next enable. Without a unit, attributes read as 0.
        view->attrGetter = [unit](int32_t attr) { return unit ? unit->GetAttr(attr) : 0.0f; };
    }
    if (summonedViewBaseAttackView)
        summonedViewBaseAttackView->onAttack.Add(engine::Delegate<void(Vector3)>(this, &SummonedViewManager::OnAttackReleased));
    if (projectileView) projectileView->OnHit.Add(engine::Delegate<void()>(this, &SummonedViewManager::OnProjectileHit));
    // Bound last, so that a view started by a model value already has its state handler and
    // attribute source.
    BindModel();
}

void SummonedViewManager::OnDisable() {
    if (!bound_) return;
    bound_ = false;
    // Teardown runs in the reverse order, so the model stops driving the views before they lose
    // their attributes.
    UnbindModel();
    if (projectileView) projectileView->OnHit.Remove(engine::Delegate<void()>(this, &SummonedViewManager::OnProjectileHit));
    if (summonedViewBaseAttackView)
        summonedViewBaseAttackView->onAttack.Remove(engine::Delegate<void(Vector3)>(this, &SummonedViewManager::OnAttackReleased));
    for (SummonedViewBase* view : summonedBehaviours) {
        if (!view) continue;
        view->attrGetter = nullptr;
        view->onStateChanged.Remove(engine::Delegate<void(SummonedViewState)>(this, &SummonedViewManager::OnStateChange));
    }
}

void SummonedViewManager::BindModel() {
    if (!summonedBaseEntity) return;
    SummonedModel& m = summonedBaseEntity->Model;
    m.Active.ViewRegister(engine::Delegate<void(bool)>(this, &SummonedViewManager::OnActiveChanged), GetGameObject());
    m.AttackPoint.ViewRegister(engine::Delegate<void(Vector3)>(this, &SummonedViewManager::OnAttackPoint), GetGameObject());
    m.MoveDestination.ViewRegister(engine::Delegate<void(Vector3)>(this, &SummonedViewManager::OnMoveDestination),
                                   GetGameObject());
    m.LookTarget.ViewRegister(engine::Delegate<void(Vector3)>(this, &SummonedViewManager::OnLookTarget), GetGameObject());
}

void SummonedViewManager::UnbindModel() {
    if (!summonedBaseEntity) return;
    SummonedModel& m = summonedBaseEntity->Model;
    m.LookTarget.ViewUnRegister(engine::Delegate<void(Vector3)>(this, &SummonedViewManager::OnLookTarget));
    m.MoveDestination.ViewUnRegister(engine::Delegate<void(Vector3)>(this, &SummonedViewManager::OnMoveDestination));
    m.AttackPoint.ViewUnRegister(engine::Delegate<void(Vector3)>(this, &SummonedViewManager::OnAttackPoint));
    m.Active.ViewUnRegister(engine::Delegate<void(bool)>(this, &SummonedViewManager::OnActiveChanged));
}

void SummonedViewManager::Update() {
    if (animator) animator->Advance(engine::Time::DeltaTime());
}

void SummonedViewManager::OnStateChange(SummonedViewState state) {
    // A repeated state sets no trigger, which is why PlayAttack passes through Idle between two
    // attacks.
    if (state == currentState) return;
    currentState = state;
    if (!animator) return;
    animator->SetTrigger(SummonedViewStateName(state));
    // Only Attack is scaled: with an attack speed of 1.5 its clip runs at 1.5, and the next state
    // change puts the speed back to 1.
    animator->speed = state == SummonedViewState::Attack && summonedBaseEntity
                          ? summonedBaseEntity->GetAttr(public_::BasicAttrAttackSpeed)
                          : 1.0f;
}

void SummonedViewManager::OnActiveChanged(bool active) {
    // If the create view is listed, false starts its vanish, which ends with the object being
    // destroyed.
    for (SummonedViewBase* view : summonedBehaviours) {
        if (!view) continue;
        if (active)
            view->Init();
        else
            view->Stop();
    }
}

void SummonedViewManager::OnAttackReleased(Vector3 point) {
    // The unit hears of the release before the projectile is fired.
    if (summonedBaseEntity && summonedBaseEntity->OnAttackReleased) summonedBaseEntity->OnAttackReleased();
    if (projectileView) projectileView->Fire(point);
}

void SummonedViewManager::OnProjectileHit() {
    if (summonedBaseEntity && summonedBaseEntity->OnAttackHit) summonedBaseEntity->OnAttackHit();
}

void SummonedViewManager::OnAttackPoint(Vector3 point) {
    if (summonedViewBaseAttackView) summonedViewBaseAttackView->PlayAttack(point);
}

void SummonedViewManager::OnMoveDestination(Vector3 point) {
    if (summonedViewBaseMoveView) summonedViewBaseMoveView->MoveTo(point);
}

void SummonedViewManager::OnLookTarget(Vector3 point) {
    if (summonedViewBaseMoveView) summonedViewBaseMoveView->SetLookTarget(point);
}
