#pragma once
// One entry of the player's chat list: the table "LocalConversation" keyed by ConversationID.
// Equality leaves out what only the client keeps (unread count, mention state, latest message).
#include <cstdint>
#include <string>

#include "engine/base/Reflection.h"

namespace Com::Vantor::SocialSdk {

struct LocalConversation {
    std::string ConversationID;
    std::string OwnerUserID;
    int32_t RecvMsgOpt = 0;
    int32_t ConversationType = 0;
    std::string UserID;
    std::string GroupID;
    int32_t UnreadCount = 0;
    bool IsPinned = false;
    int32_t GroupAtType = 0;
    std::string LatestMsg;
    int64_t LatestMsgSendTime = 0;
    int64_t UpdateUnreadCountTime = 0;

    friend bool operator==(const LocalConversation& a, const LocalConversation& b) {
        return a.ConversationID == b.ConversationID && a.ConversationType == b.ConversationType &&
               a.OwnerUserID == b.OwnerUserID && a.RecvMsgOpt == b.RecvMsgOpt && a.UserID == b.UserID &&
               a.GroupID == b.GroupID && a.IsPinned == b.IsPinned && a.UpdateUnreadCountTime == b.UpdateUnreadCountTime;
    }
};
ENGINE_REFLECT(LocalConversation, ENGINE_PROP(ConversationID).PrimaryKey(), ENGINE_PROP(OwnerUserID), ENGINE_PROP(RecvMsgOpt),
               ENGINE_PROP(ConversationType), ENGINE_PROP(UserID), ENGINE_PROP(GroupID), ENGINE_PROP(UnreadCount),
               ENGINE_PROP(IsPinned), ENGINE_PROP(GroupAtType), ENGINE_PROP(LatestMsg), ENGINE_PROP(LatestMsgSendTime),
               ENGINE_PROP(UpdateUnreadCountTime))

}  // namespace Com::Vantor::SocialSdk
