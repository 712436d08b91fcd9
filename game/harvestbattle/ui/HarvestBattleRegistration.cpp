/*
 * Routes settle pushes to the settlement dialog and gives MiniGameSceneHooks a callback that, when
 * run, points the dialogs' static scene functions at its own, including the loader that StartGame
 * needs.
 */
#include "game/harvestbattle/HarvestBattleRegistration.h"

#include "game/app/MiniGameSceneHooks.h"
#include "game/app/PushRouter.h"
#include "game/harvestbattle/ui/GamePlayDialog.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"

void RegisterHarvestBattle() {
    PushRouter::Add("gameplay.common.settle", &HarvestSettlementDialog::OnSettleMessage);
    MiniGameSceneHooks::Add([] {
        HarvestSettlementDialog::EnterScene = &MiniGameSceneHooks::EnterScene;
        HarvestSettlementDialog::EnterLandScene = &MiniGameSceneHooks::EnterLandScene;
        GamePlayDialog::LoadScene = &MiniGameSceneHooks::LoadScene;
    });
}
