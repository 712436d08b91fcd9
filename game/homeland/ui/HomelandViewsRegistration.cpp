/*
 * Hands the phone dialogs a callback that registers the minimap templates, and skips it when the
 * dialog's own template is already registered.
 */
#include "game/homeland/HomelandRegistration.h"

#include "engine/core/Template.h"
#include "game/homeland/ui/MiniMapDialog.h"
#include "game/phone/PhoneRegistration.h"

void RegisterHomelandViews() {
    using Dialog = CoreGamePlay::Peripheral::View::MiniMap::Scripts::MiniMapDialog;
    AddPhoneDialogTemplates([] {
        if (!engine::Template::IsRegistered(Dialog::kTemplate)) Dialog::RegisterTemplate();
    });
}
