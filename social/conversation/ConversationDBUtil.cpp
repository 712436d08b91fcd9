/*
 * Reads and writes LocalConversation rows through SocialSdk::Db(), and builds or merges records in
 * memory. CreateConv and AdaptLocalData store nothing: the caller has to pass the result to
 * InsertOrUpdateCommonMessage to keep it.
 */
#include "social/conversation/ConversationDBUtil.h"

#include <algorithm>

#include "social/chat/ChatConst.h"
#include "social/sdk/DbInterface.h"
#include "social/sdk/SocialSdk.h"

namespace Com::Vantor::SocialSdk {

std::vector<LocalConversation> ConversationDBUtil::GetAllLocalConversationList() {
    std::vector<LocalConversation> list =
        SocialSdk::Db().Query<LocalConversation>().OrderByDescending("IsPinned").OrderByDescending("LatestMsgSendTime").ToList();
    return list;
}

std::optional<LocalConversation> ConversationDBUtil::GetLocalConversation(const std::string& convId) {
    return SocialSdk::Db().Get<LocalConversation>(convId);
}

void ConversationDBUtil::InsertOrUpdateCommonMessage(const LocalConversation& conversation) {
    // Replaces the whole row with the same ConversationID, so a caller changing one field has to
    // start from the stored record or the other columns are lost.
    SocialSdk::Db().InsertOrReplace(conversation);
}

void ConversationDBUtil::DeleteLocalConversation(const std::string& convId) {
    SocialSdk::Db().DeletePrimaryKey<LocalConversation>(convId);
}

LocalConversation ConversationDBUtil::CreateConv(const std::string& convId, const std::string& sourceId, int32_t sessionType) {
    LocalConversation conv;
    conv.ConversationID = convId;
    conv.ConversationType = sessionType;
    // Each type other than SingleChatType is set up as a group, the world channel included; the id
    // that is not used stays empty.
    if (sessionType == ChatConst::SingleChatType) SingleSetupConv(conv, sourceId);
    else GroupSetupConv(conv, sourceId);
    return conv;
}

void ConversationDBUtil::AdaptLocalData(LocalConversation& serverData, const LocalConversation& localData) {
    // UpdateUnreadCountTime is left as the server sent it. A recount based on that time has to
    // follow this copy, since the copy would overwrite its result.
    serverData.UnreadCount = localData.UnreadCount;
    serverData.GroupAtType = localData.GroupAtType;
    serverData.LatestMsg = localData.LatestMsg;
    serverData.LatestMsgSendTime = localData.LatestMsgSendTime;
}

}  // namespace Com::Vantor::SocialSdk
