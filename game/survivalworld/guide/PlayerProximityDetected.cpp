/*
 * Sets the near flag and the tip together when a player character enters and clears both when one
 * exits; other characters are ignored.
 */
#include "game/survivalworld/guide/PlayerProximityDetected.h"

#include "game/survival/CharacterPlayer.h"

void PlayerProximityDetected::OnActorEnter(Character* actor) {
    if (!dynamic_cast<CharacterPlayer*>(actor)) return;
    near_ = true;
    tipShown = true;
}

void PlayerProximityDetected::OnActorExit(Character* actor) {
    if (!dynamic_cast<CharacterPlayer*>(actor)) return;
    near_ = false;
    tipShown = false;
}
