/*
 * Holds the parts that a Racer joins: speed, turn rate, progress, physics switch, effects, and the
 * answers to contacts and triggers. They work on the racer's one CharacterFightData, so the turn
 * rate measured by one part slows the speed in another. A contact becomes a push direction, then a
 * speed change, an impulse or both, depending on its tag. Effects are looked up once by path, and
 * a racer that lacks one simply runs without it.
 */
#include "game/race/RacerParts.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/spline/Spline.h"
#include "game/race/AnimalRoadBlock.h"
#include "game/race/Buff.h"
#include "game/race/Impulse.h"
#include "game/survival/CharacterFightData.h"
#include "game/race/RaceStateMachine.h"
#include "game/kit/AudioController.h"
#include "game/kit/Haptics.h"
#include "game/race/CharacterView.h"

namespace {
// Has and Remove find the spurt by this text, so it must equal the buff's own name.
constexpr const char* kSpurt = "SpurtBuff";
constexpr int32_t kVibrate = 10;

engine::GameObject* Find(engine::Transform* root, const char* path) {
    if (!root) return nullptr;
    engine::Transform* t = root->Find(path);
    return t ? t->GetGameObject() : nullptr;
}
}  // namespace

void SpeedController::Tick(float dt) {
    // During a spurt the speed is left alone: no acceleration, turning loss or limit from here.
    if (buffs_.Has(kSpurt)) return;
    auto& d = data_;
    // The inner max keeps the upper bound from falling below 0, as std::clamp needs ordered
    // bounds.
    d.speed = std::clamp(d.speed + d.acceleration * dt, 0.0f, std::max(0.0f, d.maxSpeed));
    // Sharp turns cost speed with its square: at speed 10, turn rate 30, steeringSpeedLoss 1000
    // and a step of 0.02 the loss is 100 * 0.02 * 30 / 1000 = 0.06. The clamp below stops a large
    // loss from making the speed negative.
    if (d.turnRate > d.turnThreshold && d.speed > 9)
        d.speed -= std::max(d.speed * d.speed, 1.0f) * dt * d.turnRate / d.steeringSpeedLoss;
    d.speed = std::clamp(d.speed, 0.0f, std::max(0.0f, d.maxSpeed));
}

// The percentage is what remains, not what is lost: 80 turns a speed of 10 into 8.
void SpeedController::ScaleSpeed(float percent) { data_.speed = percent * 0.01f * data_.speed; }

TurnRateTracker::TurnRateTracker(CharacterView* view, CharacterFightData& data) : view_(view), data_(data) {
    last_ = view_ ? view_->GetTransform()->Rotation() : engine::Quaternion::identity;
}

void TurnRateTracker::Tick(float dt) {
    // Returning before last_ is updated means that the next valid step measures the whole turn
    // since the last one.
    if (!view_ || dt <= 0) return;
    const engine::Quaternion now = view_->GetTransform()->Rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value.
    const float dot = std::fabs(engine::Quaternion::Dot(now, last_));
    // Twice the arc cosine is the angle, turned into degrees; 3 degrees in 0.02 s gives a rate of
    // 150. Turns below about 0.16 degrees a step count as none, and min keeps rounding from
    // pushing acos out of its range.
    const float angle = dot > 0.999999f ? 0.0f : 2.0f * std::acos(std::min(dot, 1.0f)) * 57.29578f;
    data_.turnRate = angle / dt;
    last_ = now;
}

void ProgressTracker::Tick(float) {
    // A finished racer keeps the progress of 1 that Finish wrote.
    if (!view_ || !data_.track || data_.finished) return;
    data_.progress = data_.track->Project(view_->GetTransform()->Position(), data_.progress);
}

void PhysicsSwitch::SetActive(bool active) {
    if (body_) {
        body_->isKinematic = !active;
        // Clears the motion so that a body switched on again does not carry on at its old
        // velocity.
        if (!active) body_->velocity = engine::Vector3::zero;
    }
    if (collider_) collider_->SetEnabled(active);
}

RacerEffects::RacerEffects(engine::Transform* root) {
    speedEffect = engine::Ref<engine::GameObject>(Find(root, "EffectRoot/Operate_924"));
    hitEffect = engine::Ref<engine::GameObject>(Find(root, "EffectRoot/Operate_Be_Hit"));
    slowDownEffect = engine::Ref<engine::GameObject>(Find(root, "EffectRoot/Operate_Slow_Down"));
    goldEffect = engine::Ref<engine::GameObject>(Find(root, "EffectRoot/Compete_VFX_Gold"));
    auto collect = [](const engine::Ref<engine::GameObject>& effect, Particles& out) {
        if (effect)
            for (auto* p : effect->GetComponentsInChildren<engine::ParticleSystem>(true)) out.emplace_back(p);
    };
    collect(speedEffect, speedParticles_);
    collect(hitEffect, hitParticles_);
    collect(slowDownEffect, slowDownParticles_);
    collect(goldEffect, goldParticles_);
    HideAll();
}

// Clear removes the particles still alive from the last burst, so a quick second hit starts
// afresh.
void RacerEffects::Restart(const Particles& particles) {
    // One system at a time: the with-children forms gather them into a fresh list.
    for (const auto& p : particles) {
        if (!p) continue;
        p->Stop(false);
        p->Clear(false);
        p->Play(false);
    }
}

void RacerEffects::SetSpeedEffect(float x) {
    if (speedEffect && speedEffect->ActiveSelf() != (x > 0)) speedEffect->SetActive(x > 0);
    // The emission grows with x: 2 gives 11.5. At 0 it is still 1.5, but the effect is then
    // inactive.
    speedEmission = x * 5 + 1.5f;
    for (const auto& p : speedParticles_)
        if (p) p->emission.rateOverTime = speedEmission;
}

void RacerEffects::PlayGold(const engine::Vector3& point) {
    if (!goldEffect) return;
    goldEffect->GetTransform()->SetPosition(point);
    if (!goldEffect->ActiveSelf()) goldEffect->SetActive(true);
    // Runs even if the effect was already active, so two coins in a row each get a burst.
    Restart(goldParticles_);
}

void RacerEffects::PlayHit(bool active, const engine::Vector3& point) {
    if (!hitEffect) return;
    hitEffect->SetActive(active);
    hitEffect->GetTransform()->SetPosition(point);
    if (active) Restart(hitParticles_);
}

void RacerEffects::PlaySlowDown(bool active) {
    if (!slowDownEffect) return;
    slowDownEffect->SetActive(active);
    if (active) Restart(slowDownParticles_);
}

void RacerEffects::HideAll() {
    // The gold effect is not in this list, so Racer::Stop does not cut off a coin's burst.
    for (auto* e : {speedEffect.Get(), hitEffect.Get(), slowDownEffect.Get()})
        if (e && e->ActiveSelf()) e->SetActive(false);
}

// Adds up the contact normals and gives a unit vector that points from the contact towards the
// racer. The result is zero if there are no points or if opposite normals cancel out, and callers
// then push with no strength.
engine::Vector3 ContactResponse::GetPushDirection(const RaceContact& contact) const {
    if (contact.points.empty()) return engine::Vector3::zero;
    engine::Vector3 normals, positions;
    for (const auto& p : contact.points) {
        normals += p.normal;
        positions += p.point;
    }
    const engine::Vector3 average = positions / static_cast<float>(contact.points.size());
    const float len = normals.magnitude();
    if (len <= 0.00001f) return engine::Vector3::zero;
    const engine::Vector3 n = normals / len;
    if (!view_) return n;
    const engine::Vector3 toView = view_->GetTransform()->Position() - average;
    if (toView.magnitude() < 1e-15f) return n;
    // A normal can point either way: with n = (1, 0, 0) and the racer on the negative x side the
    // angle is 180, so n is turned round to push it away.
    return engine::Vector3::Angle(n, toView) > 90 ? -n : n;
}

// Gives -1 when the racer drives straight into the obstacle, 0 along its side and 1 when pushed
// from behind. Without a view or a push direction it is 0.
float ContactResponse::Facing(const engine::Vector3& n) const {
    if (!view_) return 0;
    engine::Vector3 f = view_->GetTransform()->Forward();
    f = f.magnitude() < 0.00001f ? engine::Vector3::zero : engine::Vector3::Normalize(f);
    return engine::Vector3::Dot(n, f);
}

float ContactResponse::BodySpeed() const {
    auto* body = view_ ? view_->Body() : nullptr;
    return body ? body->velocity.magnitude() : 0.0f;
}

void ContactResponse::HandleContactEnter(const RaceContact& contact) {
    const engine::Vector3 n = GetPushDirection(contact);
    const float c = Facing(n);
    auto& d = data_;
    auto push = [&](const engine::Vector3& v) { Push(v); };
    if (contact.tag == "Player" || contact.tag == "Turbo_AI") {
        push(n * 4);
    } else if (contact.tag == "AnimalRoadBlock") {
        auto* animal = contact.other ? contact.other->GetGameObject()->GetComponentInParent<AnimalRoadBlock>() : nullptr;
        // Mess scales the push on the racer; an obstacle without the component counts as 1. The
        // animal is thrown the opposite way.
        push(n * 4 * (animal ? animal->Mess : 1.0f));
        if (animal) animal->KnockOut(-n);
    } else if (contact.tag == "StaticRoadblock") {
        // Head-on, the speed drops straight to minSpeed. On a glancing hit the sign of c decides:
        // if -0.2 is above kHeadOn, speed 10 and body speed 10 give 10 - 10 * 0.2 * 0.5 = 9.
        if (c <= kHeadOn) {
            d.speed = d.minSpeed;
            push(n * 7);
        } else {
            d.speed = std::clamp(d.speed + BodySpeed() * c * 0.5f, d.minSpeed, std::max(d.minSpeed, d.maxSpeed));
            push(n * 2);
        }
    } else if (contact.tag == "Roadblock") {
        push(n * (c <= kHeadOn ? 3.0f : 1.5f));
    }
}

void ContactResponse::HandleContactStay(const RaceContact& contact) {
    const engine::Vector3 n = GetPushDirection(contact);
    const float c = Facing(n);
    auto& d = data_;
    if (contact.tag == "StaticRoadblock") {
        const bool headOn = c <= kHeadOn;
        const float k1 = headOn ? 0.0625f : 0.015625f, k2 = headOn ? 0.5f : 0.1f;
        // The least loss includes one step's acceleration, so a racer pressed against the block
        // cannot gain speed even when its body stands still.
        const float floor = std::fabs(c) * k1 + engine::Time::FixedDeltaTime() * d.acceleration;
        // Head-on with c = -1, body speed 4, acceleration 5 and a step of 0.02, the loss is the
        // larger of 4 * 0.5 = 2 and 0.0625 + 0.1 = 0.1625, so 2.
        const float loss = std::max(BodySpeed() * -c * k2, floor);
        d.speed = std::clamp(d.speed - loss, d.minSpeed, std::max(d.minSpeed, d.maxSpeed));
    } else if (contact.tag == "Roadblock") {
        if (c != 0) Push(n * 1.5f);
    }
}

void ContactResponse::Push(const engine::Vector3& v) {
    // This adds to the set directly, not through Racer::AddImpulse, and so needs its own check;
    // without it a late bump would refill the set that Stop had cleared.
    if (data_.finished) return;
    impulses_.Add(Impulse(v, 1.0f, owner_));
}

TriggerResponse::TriggerResponse(CharacterFightData& data, CharacterView* view, RacerEffects& effects, BuffList& buffs,
                                 SpeedController& speed)
    : data_(data), view_(view), effects_(effects), buffs_(buffs), speed_(speed) {}

void TriggerResponse::HitSound() const {
    AudioController::Instance().PlayOneShotSfx(hitSounds[engine::Random::Range(0, 3)]);
    Haptics::Vibrate(kVibrate);
}

void TriggerResponse::HandleTrigger(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* go = other->GetGameObject();
    // The point on the other collider nearest to the racer places the effect; without a view it is
    // measured from the origin.
    const engine::Vector3 p = other->ClosestPoint(view_ ? view_->GetTransform()->Position() : engine::Vector3{});
    if (go->CompareTag("Bucket")) {
        if (data_.isLocalPlayer) HitSound();
        effects_.PlayHit(true, p);
    } else if (go->CompareTag("Gold")) {
        if (!go->ActiveSelf()) return;  // taken by another racer in this step
        // Deactivating the coin before counting it lets the check above turn away the next racer
        // that touches it.
        go->SetActive(false);
        AudioController::Instance().PlayOneShotSfx(SoundNames::Name(SoundNames::CoinPickup));
        ++data_.goldCount;
        effects_.PlayGold(p);
    }
}

// Sound and vibration are for the local player, but hit particles show on any racer. Without
// contact points they appear at the origin.
void TriggerResponse::HandleHitFeedback(const RaceContact& contact) {
    const bool player = data_.isLocalPlayer;
    if (contact.tag == "Player" || contact.tag == "AnimalRoadBlock" || contact.tag == "Turbo_AI") {
        if (player) Haptics::Vibrate(kVibrate);
    } else if (contact.tag == "DynamicRoadblock" || contact.tag == "StaticRoadblock") {
        if (player) HitSound();
        effects_.PlayHit(true, contact.points.empty() ? engine::Vector3{} : contact.points[0].point);
    }
}

// A hit during a spurt costs the spurt instead of speed; `percent` matters only when there is
// none.
void TriggerResponse::HitSlowdown(float percent) {
    if (buffs_.Has(kSpurt))
        buffs_.Remove(kSpurt);
    else
        speed_.ScaleSpeed(percent);
}
