#pragma once
// The component types the shop's and the draws' packaged dialogs name ("Dialog/ShopDialog",
// "Dialog/ShopConfirmDialog", "Dialog/BuyConfirmDialog", the quick purchase dialogs, the draw's
// rates and the animal result dialogs), beside the kit types the dialog reader registers; read
// through the same resolver.
namespace ShopDialogTemplates {
void RegisterTypes();
// The templates built in code those dialogs name (the reveal's capsules); again for each Player.
void RegisterTemplates();
}
