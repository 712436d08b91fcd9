#pragma once
#include <optional>
#include <string_view>

// Hands the spine the arena's pushes (its state, battle logs, period rewards, battles); called once by the start-up.

void RegisterArena();

// The component types the arena's packaged dialogs name.
void RegisterArenaDialogTypes();

// The component types of the arena's entry on the home screen.
void RegisterArenaHomeTypes();

// The arena's dialogs made in code (the battle result, its details, the battle report): registers
// them when `name` is one of them and says whether it is now registered; none for other names.
std::optional<bool> ResolveArenaTemplate(std::string_view name);
