/*
 * Routes pushes of the claim event to the pass panels' dispatcher.
 */
#include "game/battlepass/BattlePassRegistration.h"

#include "game/app/PushRouter.h"
#include "game/battlepass/ui/BattlePassPanel.h"

void RegisterBattlePass() {
    PushRouter::Add(BattlePassPanel::kClaimEvent, &BattlePassPanel::DispatchGeneralMsg);
}
