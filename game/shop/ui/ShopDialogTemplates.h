#pragma once
// The component types the shop's packaged dialogs name ("Dialog/ShopDialog",
// "Dialog/ShopConfirmDialog", "Dialog/BuyConfirmDialog", the quick purchase dialogs), beside the
// kit types the dialog reader registers; read through the same resolver.
namespace ShopDialogTemplates {
void RegisterTypes();
}
