/*
 * Builds the contents of the two confirmations and shows them in the message box. Both context
 * builders fill a shared template from localization keys, then attach the action that runs on
 * confirm. The actions hold copies of the two ids, so they still work after the caller's member
 * record is gone.
 */
#include "game/social/ClanManageConfirm.h"

#include <vector>

#include "engine/l10n/Localization.h"
#include "social/controller/SocialController.h"
#include "social/framework/DefaultSocialRequest.h"
#include "social/group/Group.h"
#include "social/user/LocalUser.h"

namespace Sdk = Com::Vantor::SocialSdk;
using engine::Localization;

namespace {

// The message text is a format pattern that takes the member's display name. The action is left
// unset for the caller to add.
CommonMsgContext Confirmation(const char* title, const char* message, const Sdk::LocalUser& member) {
    CommonMsgContext context;
    context.Title = Localization::Get(title);
    context.Message = Localization::Format(message, member.DisplayName());
    context.ConfirmText = Localization::Get("Confirm");
    context.CancelText = Localization::Get("Cancel");
    return context;
}

}  // namespace

CommonMsgContext ClanManageConfirm::TransferLeaderContext(const std::string& groupId, const Sdk::LocalUser& member) {
    auto context = Confirmation("label_ui_guild_manage_transfer", "label_ui_alert_guild_permission_transfer", member);
    context.OnConfirm = [groupId, userId = member.UserID] {
        // The group service is looked up on confirm, not when the box opens; without one, nothing
        // is sent.
        if (auto& group = Sdk::SocialController::Instance().group) group->TransferGroup(groupId, userId);
    };
    return context;
}

CommonMsgContext ClanManageConfirm::KickContext(const std::string& groupId, const Sdk::LocalUser& member) {
    auto context = Confirmation("label_ui_guild_manage_remove", "label_ui_alert_guild_kick", member);
    // Kicks are relayed by the game server (its route "social.group.kick.user").
    context.OnConfirm = [groupId, userId = member.UserID] {
        // The request takes a list, so the one member goes in as a list of one.
        DefaultSocialRequest::KickGroupUser(groupId, std::vector<std::string>{userId});
    };
    return context;
}

void ClanManageConfirm::ConfirmTransferLeader(const std::string& groupId, const Sdk::LocalUser& member) {
    CommonMsgDialog::ShowMessage(TransferLeaderContext(groupId, member));
}

void ClanManageConfirm::ConfirmKick(const std::string& groupId, const Sdk::LocalUser& member) {
    CommonMsgDialog::ShowMessage(KickContext(groupId, member));
}
