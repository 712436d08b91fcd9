#pragma once
// The component types the shop's and the draws' packaged dialogs name ("Dialog/ShopDialog",
// "Dialog/ShopConfirmDialog", "Dialog/CaptureGachaRateDialog"), beside the kit types the
// dialog reader registers; read through the same resolver.
namespace ShopDialogTemplates {
void RegisterTypes();
}
