/*
 * Registers the phone handler, the dialog templates and the ProsperityIncrease component type of
 * the prosperity module. The two functions are independent of each other.
 */
#include "game/prosperity/ProsperityRegistration.h"

#include <cstdint>

#include "engine/assets/TemplateData.h"
#include "game/phone/PhoneRegistration.h"
#include "game/phone/PhoneService.h"
#include "game/prosperity/ProsperityIncrease.h"
#include "game/prosperity/ui/ProsperityDetailDialog.h"
#include "game/prosperity/ui/ProsperityMainDialog.h"
#include "ui/dialogs/Dialog.h"

void RegisterProsperity() {
    // The main dialog's template is registered right before Show asks for it by name, so opening
    // does not rely on the template callback below.
    PhoneAppRegistry::SetDefaultHandler(ModuleType::Prosperity, [](bool) {
        ProsperityMainDialog::RegisterTemplate();
        PhoneService::Instance().dialogStack.Show(ProsperityMainDialog::kName,
                                                  static_cast<int32_t>(DialogShowOption::kToast));
    });
    AddPhoneDialogTemplates([] {
        ProsperityDetailDialog::RegisterTemplate();
        ModuleProsperityDialog::RegisterTemplate();
    });
}

void RegisterProsperityHomeTypes() {
    // Makes a repeated call harmless.
    if (!engine::TemplateData::IsRegistered("ProsperityIncrease"))
        engine::TemplateData::RegisterComponent<ProsperityIncrease>("ProsperityIncrease");
}
