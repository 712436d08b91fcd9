/*
 * Plays a summoned unit's effects, requests its animator states, and moves the unit and its bolt
 * frame by frame. An attack starts in PlayAttack and waits for the clip's release event, which
 * travels through SummonedAnimatorState to AnimFinish and leaves as onAttack with the stored
 * point. The bolt flies two legs through one flight slot: Fire launches the run-up, its end calls
 * Home, and the end of that leg calls Impact. Update drives both legs, and homing_ tells it which
 * one has just finished.
 */
#include "game/survival/ui/SummonedViews.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Waits.h"
#include "game/kit/AudioController.h"
#include "game/kit/BaseEffect.h"
#include "game/kit/EffectPool.h"
#include "proto/public/public.pb.h"

using engine::Quaternion;
using engine::Vector3;

namespace {
// The Ref is taken by value, so it lives in the coroutine across the wait, and it is looked up
// again afterwards because the object may already be gone.
engine::Task<void> DestroyLater(engine::Ref<engine::GameObject> object, float seconds) {
    co_await engine::Delay(seconds);
    if (engine::GameObject* go = object.Get()) engine::Destroy(go);
}
}  // namespace

void SummonedViewBaseCreateView::Appear() {
    EffectPool::Play(appearEffect, SceneNode()->Position(), nullptr, 1);
    RequestState(SummonedViewState::Appear);
}

void SummonedViewBaseCreateView::Vanish() {
    EffectPool::Play(vanishEffect, SceneNode()->Position(), nullptr, 1);
    RequestState(SummonedViewState::Disappear);
    // Nobody awaits the task, so Vanish returns at once and the object stays for 1.5 seconds while
    // the effect and state play.
    DestroyLater(engine::Ref<engine::GameObject>(SceneObject()), kRemoveDelay).Forget();
}

void SummonedViewBaseMoveView::MoveTo(Vector3 dest) {
    if (Vector3::Distance(SceneNode()->Position(), dest) <= kArrival) return;
    moving = true;
    destination = dest;
    Move();
}

void SummonedViewBaseMoveView::LateUpdate() {
    if (moving) StepMove(engine::Time::DeltaTime());
    StepTurn();
}

void SummonedViewBaseMoveView::StepMove(float deltaSeconds) {
    engine::Transform* t = SceneNode();
    // velocity carries the speed from one frame to the next, so it must be left alone between
    // steps. The infinite limit means no speed cap.
    const Vector3 next = Vector3::SmoothDamp(t->Position(), destination, velocity, smoothTime,
                                             std::numeric_limits<float>::infinity(), deltaSeconds);
    t->SetPosition(next);
    // The damped motion only creeps towards its end, so arrival is a distance test and the unit
    // may rest up to 0.1 short.
    if (Vector3::Distance(next, destination) <= kArrival) {
        moving = false;
        Idle();
    }
}

void SummonedViewBaseMoveView::StepTurn() {
    engine::Transform* t = SceneNode();
    const Vector3 toTarget = lookTarget - t->Position();
    Quaternion turned = t->Rotation();
    // A near-zero direction has no heading to look along, so the current one stays.
    if (toTarget.magnitude() > 0.00001f) {
        const Quaternion desired = Quaternion::LookRotation(toTarget, Vector3::up);
        // A quaternion and its negative are the same rotation, hence the absolute value; a dot
        // product near 1 means the turn is done.
        if (std::fabs(Quaternion::Dot(turned, desired)) < 0.999999f) {
            const float angle = Quaternion::Angle(turned, desired);
            const float step = Attr(public_::BasicAttrRotationSpeed) * engine::Time::FixedDeltaTime();
            // The fraction of the remaining angle to cover: a step of 9 at 90 degrees gives 0.1,
            // while a step of 9 at 4 degrees is capped at 1 and lands exactly.
            const float k = angle > 0 ? std::min(1.0f, step / angle) : 1.0f;
            turned = Quaternion::Slerp(turned, desired, k);
        }
    }
    const Vector3 euler = turned.eulerAngles();
    // Looking at a higher or lower target would tilt the unit, so the pitch is replaced after the
    // turn.
    t->SetRotation(Quaternion::Euler(kPitch, euler.y, euler.z));
}

void SummonedViewBaseAttackView::PlayAttack(Vector3 point) {
    RequestState(SummonedViewState::Idle);
    PlayGlow();
    RequestState(SummonedViewState::Attack);
    // AnimFinish reads this point when the release event arrives, so an attack started before then
    // replaces it.
    attackPoint = point;
}

void SummonedViewBaseAttackView::PlayGlow() {
    BaseEffect* glow = BaseEffect::Play(glowEffect, Vector3(0, 0, 0), SceneNode(), 1);
    glow->SetSimulationSpeed(Attr(public_::BasicAttrAttackSpeed));
}

void SummonedViewBaseAttackView::AnimFinish() {
    AudioController::Instance().PlayOneShotSfx("stormy_attack", 1.0f);
    onAttack.Invoke(attackPoint);
}

void ProjectileView::Launch(Vector3 end, float duration, bool arc, std::function<float(float)> progress) {
    ArcMoveParams p;
    p.target = bullet ? bullet.Get()->GetTransform() : nullptr;
    p.endPosition = end;
    p.duration = duration;
    p.wobbleAmplitude = swingAmplitude;
    p.wobbleFrequency = swingFrequency;
    p.curve = std::move(progress);
    p.useArc = arc;
    flight_.emplace(std::move(p));
}

void ProjectileView::Fire(Vector3 point) {
    Stop();
    targetPoint = point;
    engine::Transform* self = SceneNode();
    bullet = engine::Ref<BaseEffect>(BaseEffect::Play(bulletEffect, self->Position(), nullptr, 1));
    // The flight recycles the bullet (impact or stop), never its clock.
    if (BaseEffect* b = bullet.Get()) b->isAutoRecycle = false;
    homing_ = false;
    // The run-up ignores the target: it goes 1.5 units straight ahead of the unit in 0.5 seconds.
    Launch(self->Position() + self->Forward() * raceDis, raceDuration, false, nullptr);
}

void ProjectileView::Home() {
    if (!bullet) return;
    homing_ = true;
    // Measured from where the run-up ended, so the flight time fits the distance that is really
    // left.
    const float distance = Vector3::Distance(bullet.Get()->GetTransform()->Position(), targetPoint);
    Launch(targetPoint, ArcMover::Duration(distance, Attr(public_::BasicAttrProjectileSpeed)), true, curve);
}

void ProjectileView::Impact() {
    homing_ = false;
    if (BaseEffect* b = bullet.Get()) {
        // The hit effect takes its place from the bullet, so it is played before the bullet is
        // recycled.
        EffectPool::Play(hitEffect, b->GetTransform()->Position() + Vector3::up * bombEffectOffset, nullptr, 1);
        b->Recycle();
    }
    bullet = {};
    AudioController::Instance().PlayOneShotSfx("stormy_impact", 1.0f);
    // Raised last, when the old shot is fully cleared, so a handler can fire a new one.
    OnHit.Invoke();
}

void ProjectileView::Stop() {
    flight_.reset();
    homing_ = false;
    if (BaseEffect* b = bullet.Get()) b->Recycle();
    bullet = {};
}

void ProjectileView::Update() {
    if (!flight_) return;
    if (!bullet) {  // gone with its scene
        flight_.reset();
        homing_ = false;
        return;
    }
    if (!flight_->Step(engine::Time::DeltaTime())) return;
    // Cleared before the next phase, because Home fills the slot with a new flight that a later
    // reset would drop.
    flight_.reset();
    if (homing_)
        Impact();
    else
        Home();
}

void SummonedAnimatorState::AnimFinish() {
    if (summoned) summoned->AnimFinish();
}

void SummonedAnimatorState::OnClipEvent(const std::string& name) {
    if (name != kReleaseEvent) return;
    // The attack has played: its trigger is consumed.
    if (auto* animator = GetGameObject()->GetComponent<engine::Animator>()) animator->ResetTrigger("Attack");
    AnimFinish();
}
