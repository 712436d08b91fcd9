#pragma once
// The activities road's dialogs (battle passes, login choice and e-mail login, mini-games) as
// data: each "Dialog/<name>" that no code registered is read from the packaged
// "Dialog/<name>.json" when first asked for; the component types those files may name are
// registered here.
namespace ActivityDialogTemplates {
// The component types and the template resolver; once (later calls do nothing).
void Install();
// The packaged file of a dialog name ("Dialog/BattlePassDialog_7" -> "Dialog/BattlePassDialog_7.json"
// under the resources); false when there is none or it registered nothing of that name.
bool LoadPackaged(const char* templateName);
}  // namespace ActivityDialogTemplates
