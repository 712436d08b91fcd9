/*
 * Runs the capsule's animation and turns its named clip events into effects, a sound and the
 * caller's action. Awake wires the animator's events to the helper, Update advances the animator,
 * and Open sets the trigger that starts the sequence.
 */
#include "game/gacha/GachaWrapping.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/kit/AnimationKit.h"
#include "game/kit/AudioController.h"

namespace {
void PlayEffect(engine::ParticleSystem* effect) {
    if (!effect) return;
    effect->GetGameObject()->SetActive(true);
    effect->Play();
}
}  // namespace

void GachaWrapping::Awake() {
    AnimEventHelper* helper = animEventHelper.Get();
    // Without a helper nothing is wired, so the action given to Open would not be run by the
    // animation.
    if (!helper) return;
    helper->RegisterEvent("Prepare", [this] { PlayEffect(prepareEffect.Get()); });
    helper->RegisterEvent("Open", [this] {
        AudioController::Instance().PlaySound(kOpenSound, 1.0f);
        PlayEffect(openEffect.Get());
    });
    helper->RegisterEvent("OpenComplete", [this] {
        if (auto* anim = animator.Get()) anim->ResetTrigger(openTrigger);  // the opening plays once
        if (onOpened) onOpened();
    });
    if (auto* anim = animator.Get()) {
        // The sink holds a reference to the helper and resolves it on each event, so an event
        // after the helper is gone does nothing.
        engine::Ref<AnimEventHelper> target = animEventHelper;
        anim->eventSink = engine::Delegate<void(const std::string&)>([target](const std::string& name) {
            if (auto* h = target.Get()) h->InvokeEvent(name);
        });
    }
}

void GachaWrapping::Update() {
    auto* anim = animator.Get();
    if (anim && anim->Enabled()) anim->Update(engine::Time::DeltaTime());
}

void GachaWrapping::Place(const engine::Vector3& position, engine::Transform* parent) {
    engine::Transform* t = GetTransform();
    // Position first, then parent: the second argument keeps the world position while the parent
    // changes.
    t->SetPosition(position);
    t->SetParent(parent, true);
    if (auto* anim = animator.Get()) anim->SetEnabled(true);
}

void GachaWrapping::SetPhysics(bool on) {
    if (auto* body = wrapperRigidbody.Get()) body->isKinematic = !on;
}

void GachaWrapping::Open(std::function<void()> opened) {
    // Stored before the trigger is set, so the action is in place whenever the completion event
    // arrives. A second call replaces the first action.
    onOpened = std::move(opened);
    if (auto* anim = animator.Get()) AnimationKit::SmartSetTrigger(anim, openTrigger);
}
