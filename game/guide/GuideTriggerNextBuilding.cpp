/*
 * Only the player's character sets the guides off, and a guide that is refused does not stop the
 * later ones from being tried.
 */
#include "game/guide/GuideTriggerNextBuilding.h"

#include "game/guide/GuideManager.h"
#include "game/survival/CharacterPlayer.h"

void GuideTriggerNextBuilding::OnActorEnter(Character* actor) {
    if (!dynamic_cast<CharacterPlayer*>(actor)) return;
    for (GuideType kind : TriggerTypes) GuideManager::TryRunStep(kind, 1);
}
