/*
 * Shows, hides and handles the button that takes the player into or out of an interaction. A
 * trigger volume hands the button the interaction in reach on entry and null on exit; the button
 * subscribes to that interaction's events, and each of them leads back to Refresh, which works out
 * visibility anew. A click either ends the player's current interaction or tries to begin the one
 * in reach.
 */
#include "game/survival/ui/EnvInteractBtn.h"

#include "engine/core/Log.h"
#include "foundation/kit/EngineKit.h"
#include "game/homeland/HomelandContext.h"
#include "game/survival/ElementEventRequests.h"
#include "game/homeland/EleEntity.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/survival/Interactable.h"
#include "game/survival/EnvInteractBasic.h"

CharacterPlayer* EnvInteractBtn::Player() { return EleEntity::Player(); }

void EnvInteractBtn::Start() { Refresh(); }

void EnvInteractBtn::OnDestroy() {
    // Unsubscribing must come before the reference is cleared, or the interaction would keep
    // delegates to a destroyed button.
    Listen(interaction_.Get(), false);
    interaction_ = {};
}

void EnvInteractBtn::Refresh() {
    CharacterPlayer* player = Player();
    EnvInteractBasic* inReach = interaction_.Get();
    // Being in an interaction is enough by itself, so the button stays as the way out even when
    // nothing is in reach.
    shown_ = player && (EnvInteraction::Current(player) || (inReach && inReach->CanInteract(player)));
    EngineKit::SetActiveVirtual(GetGameObject(), shown_);
}

void EnvInteractBtn::Listen(EnvInteractBasic* interaction, bool on) {
    if (!interaction) return;
    // Built anew on each call; Remove finds what Add stored because object and method are the
    // same.
    engine::Delegate<void()> refresh(this, &EnvInteractBtn::Refresh);
    if (on) {
        interaction->Events().onEnter.Add(refresh);
        interaction->Events().onExit.Add(refresh);
    } else {
        interaction->Events().onEnter.Remove(refresh);
        interaction->Events().onExit.Remove(refresh);
    }
}

void EnvInteractBtn::SetInteraction(EnvInteractBasic* interaction) {
    // Setting the same interaction again must not subscribe twice. Null is allowed: the old one is
    // unsubscribed and nothing takes its place.
    if (interaction != interaction_.Get()) {
        Listen(interaction_.Get(), false);
        interaction_ = engine::Ref<EnvInteractBasic>(interaction);
        Listen(interaction, true);
    }
    Refresh();
}

void EnvInteractBtn::OnButtonClick() {
    CharacterPlayer* player = Player();
    if (!player) return;
    auto* canvas = HomelandContext::CanvasAs<CoreGameCanvas>();
    // Leaving comes first: while the player is in an interaction, a click never begins another
    // one.
    if (IEnvInteractable* current = EnvInteraction::Current(player)) {
        player->AbortCurrentAction();
        EnvInteraction::End(player, current);
        if (canvas) canvas->SlideUi(false);
    } else if (EnvInteractBasic* inReach = interaction_.Get()) {
        if (auto* target = inReach->GetGameObject()->GetComponent<Interactable>()) player->InteractWith(target);
        // The slide of the interface and the report depend on Begin accepting the player; a
        // refused start changes neither.
        if (EnvInteraction::Begin(player, inReach)) {
            if (canvas) canvas->SlideOutKeepVisible();
            const EleEntity* element = inReach->GetGameObject()->GetComponentInParent<EleEntity>(true);
            if (element) ElementEventRequests::SendDecorateInteract(player->Id(), element->id);
            else engine::Log::Warning("interaction button: the interaction has no element; its use is not reported");
        }
    }
    // Needed even with the event subscription, since the interaction just ended need not be the
    // one the button listens to.
    Refresh();
}

void EnvTriggerPlayer::Awake() {
    TriggerRelay::Awake();
    SetOnlyListener(this);
}

void EnvTriggerPlayer::OnActorEnter(Character* actor) {
    if (!dynamic_cast<CharacterPlayer*>(actor)) return;
    // Without a button instance the event is dropped.
    if (EnvInteractBtn* button = EnvInteractBtn::Instance()) button->SetInteraction(interact);
}

void EnvTriggerPlayer::OnActorExit(Character* actor) {
    if (!dynamic_cast<CharacterPlayer*>(actor)) return;
    if (EnvInteractBtn* button = EnvInteractBtn::Instance()) button->SetInteraction(nullptr);
}
