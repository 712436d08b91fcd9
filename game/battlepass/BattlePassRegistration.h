#pragma once
// Hands the spine the battle pass's claim push; called once by the start-up.

void RegisterBattlePass();

// The component types the pass's packaged dialogs name.
void RegisterBattlePassDialogTypes();

// The component type of the pass's entry on the home screen, which the home canvas's packaged
// file names.
void RegisterBattlePassHomeTypes();
