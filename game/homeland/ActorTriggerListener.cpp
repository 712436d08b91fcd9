/*
 * Turns the relay's enter and exit notices into the bound callbacks when the occupant is a
 * CharacterPlayer, and skips a callback that is not set.
 */
#include "game/homeland/ActorTriggerListener.h"

#include "game/survival/CharacterPlayer.h"

void ActorTriggerListener::Awake() {
    if (auto* relay = GetGameObject()->GetOrAddComponent<TriggerRelay>()) relay->SetOnlyListener(this);
}

void ActorTriggerListener::OnOccupantEnter(ITriggerOccupant* occupant) {
    if (dynamic_cast<CharacterPlayer*>(occupant) && OnEnter) OnEnter();
}

void ActorTriggerListener::OnOccupantExit(ITriggerOccupant* occupant) {
    if (dynamic_cast<CharacterPlayer*>(occupant) && OnExit) OnExit();
}
