/*
 * Turns the player's trigger events into a near flag and a star bubble over the NPC that Awake
 * finds among its parents. ShowTip looks up the role manager, animal id and bubble anew on each
 * call, so it keeps nothing that could go stale.
 */
#include "game/guide/PlayerProximityDetected.h"

#include <cstdint>

#include "game/homeland/HomelandContext.h"
#include "game/homeland/ui/RoleManager.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CoreGame.h"
#include "game/survival/ui/HeadTipBubble.h"

void PlayerProximityDetected::Awake() { npc_ = engine::Ref<CharacterNPC>(GetGameObject()->GetComponentInParent<CharacterNPC>(true)); }

void PlayerProximityDetected::OnActorEnter(Character* actor) {
    if (!dynamic_cast<CharacterPlayer*>(actor)) return;
    near_ = true;
    ShowTip(true);
}

void PlayerProximityDetected::OnActorExit(Character* actor) {
    if (!dynamic_cast<CharacterPlayer*>(actor)) return;
    near_ = false;
    ShowTip(false);
}

void PlayerProximityDetected::ShowTip(bool show) {
    CharacterNPC* npc = npc_.Get();
    auto* game = HomelandContext::GameAs<CoreGame>();
    RoleManager* roles = game ? game->roleManager : nullptr;
    int32_t animalId = 0;
    // near_ is already set here, so IsPlayerNear stays right when no tip can be shown.
    if (!npc || !roles || !roles->TryGetAnimalId(npc, animalId)) return;
    HeadTipBubble* bubble = npc->GetHeadTipBubble();
    if (!bubble) return;
    if (show)
        bubble->ShowStars(animalId);
    else
        bubble->Hide();
}
