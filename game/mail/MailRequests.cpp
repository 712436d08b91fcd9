/*
 * Wraps the mail actions as events and queues them; no stored mail is touched here, so a claim
 * shows once a server push changes the record.
 */
#include "game/mail/MailRequests.h"

#include "game/app/EventRequestFactory.h"
#include "game/app/RequestSender.h"
#include "model/SocialMail.h"
#include "proto/game/request.pb.h"

void MailRequests::Claim(const Core::Model::Mail::MailData& mail) { Claim(mail.Id); }

void MailRequests::Claim(uint64_t mailId) {
    request::MailClaim claim;
    claim.set_mailid(mailId);
    RequestSender::Instance().Enqueue(EventRequestFactory::Create("mail.claim", &claim));
}

void MailRequests::Delete() { RequestSender::Instance().Enqueue(EventRequestFactory::Create("mail.delete")); }
