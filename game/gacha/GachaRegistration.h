#pragma once
// Hands the spine the draw machine's push; called once by the start-up.
#include <optional>
#include <string_view>

void RegisterGacha();

// The component types the capture draw's packaged dialogs name.
void RegisterGachaDialogTypes();
// The capture machine's scene and capsules are built in code: for one of their names, registers
// them and says whether the name now resolves; nothing for any other name.
std::optional<bool> ResolveGachaTemplate(std::string_view name);

// The component types of the capture draw's entry on the home screen.
void RegisterGachaHomeTypes();
