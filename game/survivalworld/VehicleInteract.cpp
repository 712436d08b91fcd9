/*
 * Plays a vehicle's appear and disappear animations by scaling it, one sequence at a time. Each
 * play method first ends the running sequence, then keeps its own in animSequence_, linked to the
 * game object.
 */
#include "game/survivalworld/VehicleInteract.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEffects.h"

namespace tw = engine::tween;

void VehicleInteract::Bind(const VehicleSettings& settings, Character* character) {
    vehicle = settings;
    rider = character;
}

void VehicleInteract::KillSequence(bool complete) {
    if (!animSequence_) return;
    // Moved out before the kill, so that a call coming back here from Kill finds no sequence and
    // returns.
    auto s = std::move(animSequence_);
    s->Kill(complete);
}

bool VehicleInteract::Animating() const { return animSequence_ && animSequence_->IsActive(); }

void VehicleInteract::PlayAppear() {
    // Completed before the scale is set to zero; afterwards, the old sequence's end value could
    // overwrite it.
    KillSequence(true);
    engine::Transform* t = GetTransform();
    t->SetLocalScale({0, 0, 0});
    auto s = tw::NewSequence();
    s->Append(tw::DOScale(t, {1, 1, 1}, 0.25f)->SetEase(tw::Ease::Linear).shared_from_this());
    s->Append(tw::DOPunchScale(t, {0.2f, 0.2f, 0.2f}, 0.25f, 10, 1.0f)->SetEase(tw::Ease::Linear).shared_from_this());
    s->SetLink(GetGameObject());
    animSequence_ = s;
}

void VehicleInteract::PlayDisappear() {
    KillSequence(true);
    auto s = tw::NewSequence();
    s->Append(tw::DOScale(GetTransform(), {0, 0, 0}, 0.5f)->SetEase(tw::Ease::InOutQuad).shared_from_this());
    engine::GameObject* go = GetGameObject();
    s->OnComplete([go] { engine::Destroy(go); });
    s->SetLink(go);
    animSequence_ = s;
}

// The object is going away, so the sequence is dropped without being completed.
void VehicleInteract::OnDestroy() { KillSequence(false); }
