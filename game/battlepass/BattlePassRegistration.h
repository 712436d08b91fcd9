#pragma once
// Hands the spine the battle pass's claim push; called once by the start-up.

void RegisterBattlePass();

// The component types the pass's packaged dialogs name.
void RegisterBattlePassDialogTypes();
