/*
 * Finds a character through the running game's role manager and hands the camera two callbacks,
 * one that starts the greeting and one that returns the character to idle.
 */
#include "game/guide/NpcGreeting.h"

#include "engine/core/Ref.h"
#include "engine/l10n/Localization.h"
#include "game/guide/ui/GuideCamera.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/ui/RoleManager.h"
#include "game/survival/CharacterAnim.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/CoreGame.h"
#include "game/survival/ui/HeadTipBubble.h"

namespace {

// An empty reference or a character without an animator is skipped, so both callbacks can use this
// without checks of their own.
void SetMoveState(const engine::Ref<CharacterNPC>& npc, MoveState state) {
    if (CharacterAnim* anim = npc ? npc->Anim() : nullptr) anim->SetMoveState(state);
}

}  // namespace

bool NpcGreeting::HighFive(int32_t npcId) {
    auto* game = HomelandContext::GameAs<CoreGame>();
    RoleManager* roles = game ? game->roleManager : nullptr;
    CharacterNPC* found = nullptr;
    if (!roles || !roles->TryGetNpc(npcId, found) || !found) return false;
    // The callbacks hold this reference rather than the raw pointer, and test it again when they
    // run.
    engine::Ref<CharacterNPC> npc(found);
    GuideCamera::Focus(
        found->GetTransform(),
        [npc] {
            SetMoveState(npc, MoveState::HighFive);
            if (HeadTipBubble* bubble = npc ? npc->GetHeadTipBubble() : nullptr)
                bubble->Show(engine::Localization::Get(kHelloText));
        },
        [npc] { SetMoveState(npc, MoveState::Idle); }, kDelay);
    return true;
}
