/*
 * Passes on trigger contacts of the player alone: Awake makes this the relay's only listener, and
 * other characters fail the cast and are ignored, as is a contact whose callback is unset.
 */
#include "game/homeland/elements/ActorTriggerListener.h"

#include "game/survival/CharacterPlayer.h"

void ActorTriggerListener::Awake() {
    if (auto* relay = GetGameObject()->GetOrAddComponent<TriggerRelay>()) relay->SetOnlyListener(this);
}

void ActorTriggerListener::OnActorEnter(Character* actor) {
    if (dynamic_cast<CharacterPlayer*>(actor) && OnEnter) OnEnter();
}

void ActorTriggerListener::OnActorExit(Character* actor) {
    if (dynamic_cast<CharacterPlayer*>(actor) && OnExit) OnExit();
}
