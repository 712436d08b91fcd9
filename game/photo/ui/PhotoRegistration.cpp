/*
 * Hands photo mode's template registration to the phone's dialog templates.
 */
#include "game/photo/PhotoRegistration.h"

#include "game/phone/PhoneRegistration.h"
#include "game/photo/ui/PhotoDialog.h"

void RegisterPhoto() { AddPhoneDialogTemplates(&PhotoDialog::RegisterTemplate); }
