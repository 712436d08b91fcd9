#pragma once
// The player's mails from the pushes "mail.sync" and "mail.change", kept in the mail bundle of
// the current player record; the list the mail box shows and the unread count on the mail app's
// red dot. A sync and an Add announce one change each, after their mails are in; a message that
// does not decode is logged with its event and changes nothing. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "proto/general_proto_msg.pb.h"

namespace Core::Model::Mail {
struct MailData;
}

class MailStore {
public:
    using MailData = Core::Model::Mail::MailData;
    static constexpr int32_t kMailApp = 14;  // module number of the mail app on the phone
    static constexpr int32_t kStatusNew = 0;
    static constexpr int32_t kStatusRead = 1;
    static constexpr int32_t kStatusGone = 2;

    static void OnMailSync(const ws_proto::GeneralMsgData& message);
    static void OnMailChange(const ws_proto::GeneralMsgData& message);
    // Not expired (ExpireTs at or after the server time), addressed to "all" or to the signed-in
    // player; new mails first, then the newest.
    static std::vector<std::shared_ptr<MailData>> GetVisibleMails();
    static void RefreshRedDot();
    // "MainUI.Phone.14".
    static std::string RedDotPath();
};
