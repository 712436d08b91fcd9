/*
 * Animates a ridden board in and out and reports what it bumps into. Both animations share
 * animSequence_, and each one ends the running sequence before starting its own. Bumps take a
 * separate path: the thing hit decides whether the bump counts, and only then are the report and
 * the vibration sent.
 */
#include "game/survival/VehicleInteract.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEffects.h"
#include "game/homeland/EntityCapabilities.h"
#include "game/survival/ElementEventRequests.h"
#include "game/kit/Haptics.h"
#include "game/homeland/EleEntity.h"
#include "game/survival/CharacterNPC.h"

namespace tw = engine::tween;

void VehicleInteract::Bind(const VehicleSettings& settings, Character* character) {
    vehicle = settings;
    rider = character;
}

void VehicleInteract::KillSequence(bool complete) {
    if (!animSequence_) return;
    // Moved out first, so anything that Kill sets off finds no current sequence here.
    auto s = std::move(animSequence_);
    s->Kill(complete);
}

bool VehicleInteract::Animating() const { return animSequence_ && animSequence_->IsActive(); }

void VehicleInteract::PlayAppear() {
    KillSequence(true);
    engine::Transform* t = GetTransform();
    // Zeroed after the old sequence is ended, so that ending it cannot overwrite the starting
    // scale.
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

// Passes false because the object is already going away: the pending animation is to be dropped,
// not finished.
void VehicleInteract::OnDestroy() { KillSequence(false); }

namespace {
// Looks at the object's own components, not its parents, and casts each one, so T may also be an
// interface.
template <class T>
T* Carried(engine::GameObject* go) {
    for (size_t i = 0; go && i < go->ComponentCount(); ++i)
        if (auto* t = dynamic_cast<T*>(go->GetComponentAt(i))) return t;
    return nullptr;
}
}  // namespace

void VehicleInteract::OnTriggerEnter(engine::Collider* other) {
    engine::GameObject* go = other ? other->GetGameObject() : nullptr;
    auto* bumpable = Carried<IVehicleBumpable>(go);
    // A refused bump ends here, with neither report nor vibration.
    if (!bumpable || !bumpable->OnVehicleBump(rider)) return;
    if (auto* element = Carried<EleEntity>(go))
        ElementEventRequests::SendEquipCrash(element->id, vehicle.vehicleId);
    else if (auto* npc = Carried<CharacterNPC>(go))
        ElementEventRequests::SendEquipCrashNpc(npc->ModelId(), vehicle.vehicleId);
    Haptics::Vibrate(20, Haptics::Style::Soft);
}
