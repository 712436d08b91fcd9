/*
 * Finds the stored conversations behind the two mute switches and turns their receive option into
 * a switch value and back. A group id and session type give a conversation id, which is looked up
 * in the local database. SwitchValue reads the result and ToggleMute sends the opposite option,
 * while a missing conversation counts as not muted.
 */
#include "game/views/social/ChatMuteSettingDialog.h"

#include "engine/core/Log.h"
#include "game/classes2/common/SocialQueries.h"
#include "social/chat/ChatUtil.h"
#include "social/controller/SocialController.h"
#include "social/conversation/ConversationDBUtil.h"
#include "social/conversation/ConversationHandler.h"
#include "social/conversation/LocalConversation.h"
#include "social/group/LocalGroup.h"

namespace Sdk = Com::Vantor::SocialSdk;

std::optional<Sdk::LocalConversation> ChatMuteSettingDialog::ConversationOf(const std::string& sourceId,
                                                                           int32_t sessionType) {
    // No group id means no conversation, so the database is not asked.
    if (sourceId.empty()) return std::nullopt;
    return Sdk::ConversationDBUtil::GetLocalConversation(Sdk::ChatUtil::GetConvIDBySessionType(sourceId, sessionType));
}

std::optional<Sdk::LocalConversation> ChatMuteSettingDialog::WorldConversation() {
    return ConversationOf(SocialQueries::GetWorldChannelGroupId(), kWorldSession);
}

std::optional<Sdk::LocalConversation> ChatMuteSettingDialog::ClanConversation() {
    auto clan = SocialQueries::GetJoinedClan();
    if (!clan) return std::nullopt;
    // A clan without an id passes an empty string, which ConversationOf answers with none.
    return ConversationOf(clan->GroupID.value_or(""), kClanSession);
}

int ChatMuteSettingDialog::SwitchValue(const std::optional<Sdk::LocalConversation>& conversation) {
    return !conversation || conversation->RecvMsgOpt == 0 ? 1 : 0;
}

int32_t ChatMuteSettingDialog::ToggleMute(const std::optional<Sdk::LocalConversation>& conversation) {
    if (!conversation) {
        engine::Log::Info("chat mute: no stored conversation, nothing changed");
        return 0;
    }
    // From 0 the option becomes 2, for which SwitchTarget gives 0; from 1 or 2 it becomes 0, which
    // gives 1.
    const int32_t option = conversation->RecvMsgOpt == 0 ? 2 : 0;
    if (auto& handler = Sdk::SocialController::Instance().ConvHandler)
        handler->MarkConversationRecvMsgOpt(conversation->ConversationID, option);
    return option;
}
