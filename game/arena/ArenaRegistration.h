#pragma once
// Hands the spine the arena's pushes (its state, battle logs, period rewards, battles); called once by the start-up.

void RegisterArena();

// The component types the arena's packaged dialogs name.
void RegisterArenaDialogTypes();

// The component types of the arena's entry on the home screen.
void RegisterArenaHomeTypes();
