/*
 * Builds the ids that tie messages to their conversations and replies to their messages.
 */
#include "social/chat/ChatUtil.h"

#include "engine/base/Guid.h"
#include "social/chat/ChatConst.h"

namespace Com::Vantor::SocialSdk {

std::string ChatUtil::GetConvIDBySessionType(const std::string& sourceId, int32_t sessionType) {
    switch (sessionType) {
        case ChatConst::SingleChatType: return ChatConst::Single + sourceId;
        case ChatConst::GroupChatType:
        case ChatConst::ClanChatType:
        case ChatConst::TeamChatType:
        // Four session types share one prefix, so a group and a clan that both have source id 7
        // give the same "group_7"; their source ids must differ to keep the conversations apart.
        case ChatConst::WorldChannelChatType: return ChatConst::Group + sourceId;
        case ChatConst::SuperGroupChatType: return ChatConst::SuperGroup + sourceId;
        case ChatConst::NotificationChatType: return ChatConst::Notification + sourceId;
        default: return {};
    }
}

std::string ChatUtil::GetClientMsgId(const std::string& sendId) { return sendId + "-" + engine::Guid::NewGuid().ToString(); }

}  // namespace Com::Vantor::SocialSdk
