#pragma once
// The mail box's requests, queued through the request sender: "mail.claim" with MailClaim
// {mailId} (0 claims every visible mail) and "mail.delete" (drops the read mails).
#include <cstdint>

namespace Core::Model::Mail {
struct MailData;
}

class MailRequests {
public:
    static void Claim(const Core::Model::Mail::MailData& mail);
    static void Claim(uint64_t mailId);
    static void ClaimAll() { Claim(uint64_t{0}); }
    static void Delete();
};
