/*
 * Hands the phone dialogs a callback that registers the tasks dialog's template, skipped when that
 * name is already registered.
 */
#include "game/activities/ActivitiesRegistration.h"

#include "engine/core/Template.h"
#include "game/activities/ui/ActiveTaskDialog.h"
#include "game/phone/PhoneRegistration.h"

void RegisterActivitiesViews() {
    AddPhoneDialogTemplates([] {
        if (!engine::Template::IsRegistered(ActiveTaskDialog::kTemplate)) ActiveTaskDialog::RegisterTemplate();
    });
}
