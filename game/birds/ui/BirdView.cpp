/*
 * Moves and animates one bird and passes on what its trigger sphere notices. FlyPath only stores a
 * flight; Update carries it out frame by frame and calls the arrival callback at the end. Trigger
 * and speed are recorded even without an animator, and the glow is worked out from the recorded
 * trigger.
 */
#include "game/birds/ui/BirdView.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"

void BirdView::Init(BirdViewModel model) {
    model_ = std::move(model);
    // The sphere is made on the first Init only; a later Init swaps the model and resizes it. A
    // warning range of 4 gives a radius of 6.
    if (!sphere) {
        engine::GameObject* go = engine::GameObject::Create("Trigger", GetTransform());
        sphere = go->AddComponent<engine::SphereCollider>();
        sphere->isTrigger = true;
        trigger = go->AddComponent<TriggerRelay>();
        trigger->SetOnlyListener(this);
    }
    sphere->radius = 1.5f * model_.warningRange;
    RefreshGlow();
}

void BirdView::Play(const std::string& name, float speed) {
    lastTrigger = name;
    if (animator) animator->SetTrigger(name);
    SetAnimSpeed(speed);
    RefreshGlow();
}

void BirdView::SetAnimSpeed(float speed) {
    animSpeed = speed;
    if (animator) animator->speed = speed;
}

void BirdView::RefreshGlow() { glow = model_.isRare && lastTrigger != "Fly"; }

void BirdView::FlyPath(std::vector<engine::Vector3> points, float duration, engine::Vector3 facing,
                       std::function<void()> onArrived, std::function<float(float)> ease) {
    Play("Fly", 1);
    path_ = std::move(points);
    start_ = GetTransform()->Position();
    facing_ = facing;
    duration_ = duration;
    elapsed_ = 0;
    ease_ = std::move(ease);
    arrived_ = std::move(onArrived);
    flying_ = true;
}

void BirdView::StopFlight() {
    flying_ = false;
    arrived_ = nullptr;
}

void BirdView::Update() {
    if (!flying_) return;
    elapsed_ += engine::Time::DeltaTime();
    const float t = duration_ > 0 ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f;
    const float e = ease_ ? ease_(t) : t;
    engine::Transform* tr = GetTransform();
    if (!path_.empty()) {
        // Segment k runs from point k - 1 (the start for k = 0) to point k.
        const float along = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(path_.size());
        // With three points and e = 0.5, along is 1.5, so k = 1 and the bird is halfway from point
        // 0 to point 1. At e = 1, along is 3 and the min keeps k at 2.
        const size_t k = std::min(path_.size() - 1, static_cast<size_t>(along));
        const engine::Vector3 from = k == 0 ? start_ : path_[k - 1];
        const float f = along - static_cast<float>(k);
        tr->SetPosition(from + (path_[k] - from) * std::clamp(f, 0.0f, 1.0f));
    }
    // A facing of zero length gives no direction to look in, so the rotation is left alone.
    if (facing_.sqrMagnitude() > 1e-10f) tr->SetRotation(engine::Quaternion::LookRotation(facing_));
    if (t < 1.0f) return;
    if (!path_.empty()) tr->SetPosition(path_.back());
    flying_ = false;
    // The callback is moved out and the flight ended first, so a callback that calls FlyPath
    // starts a new flight that nothing here overwrites.
    auto done = std::move(arrived_);
    arrived_ = nullptr;
    if (done) done();
}

void BirdView::OnActorEnter(Character* actor) {
    if (model_.onPlayerEnter) model_.onPlayerEnter(actor);
}
void BirdView::OnActorExit(Character* actor) {
    if (model_.onPlayerExit) model_.onPlayerExit(actor);
}
void BirdView::OnActorStay(Character* actor) {
    if (model_.onPlayerStay) model_.onPlayerStay(actor);
}
