#pragma once
// The single entry of chat storage: the cached session type goes to ChatCacheDb (memory only),
// every other to the LocalChatLog table of the player's database. History pages filter status,
// session type, start time and the chat rule in SQL, ordered by SendTime on the index
// (SessionType, SendTime). Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "social/chat/LocalChatLog.h"
#include "social/chat/MsgStruct.h"

namespace Com::Vantor::SocialSdk {

struct LocalConversation;

class ChatDbUtil {
public:
    static constexpr const char* HistoryIndex = "LocalChatLog_SessionType_SendTime";

    // sessionType below 1: the cache first, then the database.
    static std::shared_ptr<LocalChatLog> GetLocalChatLog(const std::string& clientMsgId, int32_t sessionType);
    static std::shared_ptr<LocalChatLog> GetCommonMessage(const std::string& clientMsgId, int32_t sessionType);
    static void InsertOrUpdateMessage(const MsgStruct& msg);
    static void InsertOrUpdateMessage(const std::shared_ptr<LocalChatLog>& log);
    static void UpdateLocalChatLog(const std::shared_ptr<LocalChatLog>& log);
    // The cache entry when there is one, else the database row.
    static void DeleteLocalChatLog(const std::string& clientMsgId);
    // The last `count` messages of the chat at or before startTime (any time when startTime <= 0),
    // statuses 1 to 3 only, oldest first.
    static std::vector<std::shared_ptr<LocalChatLog>> GetLocalChatLog(const std::string& sourceId, int32_t sessionType,
                                                                      int32_t count, int64_t startTime);
    static std::vector<std::shared_ptr<MsgStruct>> GetMessageList(const std::string& sourceId, int32_t sessionType,
                                                                  int32_t count, int64_t startTime);
    static std::vector<std::shared_ptr<LocalChatLog>> GetConvMessages(const LocalConversation& conversation);
    // How many of the conversation's messages are later than `after` and not sent by `exceptSender`
    // (counted by the database on the cached path's rule).
    static int32_t CountConvMessagesAfter(const LocalConversation& conversation, int64_t after,
                                          const std::string& exceptSender);
    static void DeleteMessageList(const std::string& sourceId, int32_t sessionType);
    static std::shared_ptr<MsgStruct> ToMsgStruct(const LocalChatLog& log);

    // The chat rule: whether a message between sendId and recvId belongs to the chat with sourceId.
    static bool BelongsToChat(const std::string& sendId, const std::string& recvId, const std::string& sourceId,
                              int32_t sessionType, const std::string& selfId);
    // The source id of a conversation's messages, empty when it has none.
    static std::string ConvSourceId(const LocalConversation& conversation);
};

}  // namespace Com::Vantor::SocialSdk
