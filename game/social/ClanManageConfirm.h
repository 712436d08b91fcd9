#pragma once
// The clan leader's two member confirmations: hand over the leadership, remove a member. Each
// asks in the common message box and, on confirm only, sends the social request; the change
// arrives through the social service's notifications.
#include <string>

#include "game/kit/ui/CommonMsgDialog.h"

namespace Com::Vantor::SocialSdk {
struct LocalUser;
}

class ClanManageConfirm {
public:
    static void ConfirmTransferLeader(const std::string& groupId, const Com::Vantor::SocialSdk::LocalUser& member);
    static void ConfirmKick(const std::string& groupId, const Com::Vantor::SocialSdk::LocalUser& member);

    // The message boxes' contents.
    static CommonMsgContext TransferLeaderContext(const std::string& groupId, const Com::Vantor::SocialSdk::LocalUser& member);
    static CommonMsgContext KickContext(const std::string& groupId, const Com::Vantor::SocialSdk::LocalUser& member);
};
