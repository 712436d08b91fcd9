/*
 * Adds the ChatDialog template to the phone's dialog templates, leaving an already registered one
 * in place.
 */
#include "game/chat/ChatRegistration.h"

#include "engine/core/Template.h"
#include "game/chat/ui/ChatDialog.h"
#include "game/phone/PhoneRegistration.h"

void RegisterChatViews() {
    AddPhoneDialogTemplates([] {
        if (!engine::Template::IsRegistered("Dialog/ChatDialog")) ChatDialog::RegisterTemplate();
    });
}
