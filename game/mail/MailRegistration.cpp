/*
 * Routes the pushes mail.sync and mail.change to their MailStore handlers.
 */
#include "game/mail/MailRegistration.h"

#include "game/app/PushRouter.h"
#include "game/mail/MailStore.h"

void RegisterMail() {
    PushRouter::Add("mail.sync", &MailStore::OnMailSync);
    PushRouter::Add("mail.change", &MailStore::OnMailChange);
}
