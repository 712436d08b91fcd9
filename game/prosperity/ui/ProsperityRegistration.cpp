#include "game/prosperity/ProsperityRegistration.h"

#include <cstdint>

#include "game/phone/PhoneRegistration.h"
#include "game/phone/PhoneService.h"
#include "game/prosperity/ui/ProsperityDetailDialog.h"
#include "game/prosperity/ui/ProsperityMainDialog.h"
#include "ui/dialogs/Dialog.h"

void RegisterProsperity() {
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
