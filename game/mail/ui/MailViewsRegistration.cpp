/*
 * Registers a builder for the mailbox dialog's template alongside the phone's own, skipping it
 * when a template already has that path.
 */
#include "game/mail/MailRegistration.h"

#include "engine/core/Template.h"
#include "game/mail/ui/MailBoxDialog.h"
#include "game/phone/PhoneRegistration.h"

void RegisterMailViews() {
    AddPhoneDialogTemplates([] {
        if (!engine::Template::IsRegistered("Dialog/MailBoxDialog"))
            engine::Template::Register("Dialog/MailBoxDialog", [](engine::GameObject& root) { MailBoxDialog::Build(&root); });
    });
}
