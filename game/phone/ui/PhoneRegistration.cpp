/*
 * Sets the phone up for use: the default view makes a new PhoneViewHolder per call, and the dialog
 * types are registered.
 */
#include "game/phone/PhoneRegistration.h"

#include <memory>

#include "game/phone/PhoneService.h"
#include "game/phone/ui/Phone.h"
#include "game/phone/ui/PhoneTemplates.h"

void RegisterPhone() {
    PhoneService::defaultView = []() -> std::unique_ptr<PhoneView> { return std::make_unique<PhoneViewHolder>(); };
}

void RegisterPhoneDialogTypes() { PhoneTemplates::RegisterTypes(); }
