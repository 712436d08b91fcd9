/*
 * Registers the rate-us templates directly and passes the phone a callback that registers the
 * settings, rename and language dialogs by template name.
 */
#include "game/settings/SettingsRegistration.h"

#include "engine/core/Template.h"
#include "game/phone/PhoneRegistration.h"
#include "game/settings/ui/LanguagePhone.h"
#include "game/settings/ui/RateUsDialogs.h"
#include "game/settings/ui/SettingDialog.h"

void RegisterSettings() {
    RegisterRateUsTemplates();
    // The settings' dialogs on the phone's screen, built in code.
    AddPhoneDialogTemplates([] {
        // Each name is tested first, so running the callback again keeps the template already
        // registered under it.
        if (!engine::Template::IsRegistered("Dialog/SettingDialog"))
            engine::Template::Register("Dialog/SettingDialog", [](engine::GameObject& root) { SettingDialog::Build(&root); });
        if (!engine::Template::IsRegistered("Dialog/SettingRenameDialog"))
            engine::Template::Register("Dialog/SettingRenameDialog",
                                       [](engine::GameObject& root) { SettingRenameDialog::Build(&root); });
        if (!engine::Template::IsRegistered("Dialog/LanguagePhone")) LanguagePhone::RegisterTemplate();
    });
}
