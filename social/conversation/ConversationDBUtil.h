#pragma once
// Table operations on LocalConversation. No state.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "social/conversation/LocalConversation.h"

namespace Com::Vantor::SocialSdk {

class ConversationDBUtil {
public:
    // Pinned first, then LatestMsgSendTime newest first.
    static std::vector<LocalConversation> GetAllLocalConversationList();
    static std::optional<LocalConversation> GetLocalConversation(const std::string& convId);
    static void InsertOrUpdateCommonMessage(const LocalConversation& conversation);
    static void DeleteLocalConversation(const std::string& convId);
    // A new, unstored record: UserID = sourceId for type 1, GroupID = sourceId otherwise.
    static LocalConversation CreateConv(const std::string& convId, const std::string& sourceId, int32_t sessionType);
    // The client-owned fields (unread count, mention state, latest message) of localData.
    static void AdaptLocalData(LocalConversation& serverData, const LocalConversation& localData);

private:
    static void SingleSetupConv(LocalConversation& conv, const std::string& sourceId) { conv.UserID = sourceId; }
    static void GroupSetupConv(LocalConversation& conv, const std::string& sourceId) { conv.GroupID = sourceId; }
};

}  // namespace Com::Vantor::SocialSdk
