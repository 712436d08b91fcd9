#pragma once
// The in-memory store of one session type's messages (by default the world channel): a bounded
// list, oldest first, that drops its oldest entry when full. Never saved. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "social/chat/LocalChatLog.h"

namespace Com::Vantor::SocialSdk {

class ChatCacheDb {
public:
    static inline int32_t cacheSessionType = 8;
    static inline int32_t maxCacheCount = 500;

    static void SetCacheSessionType(int32_t sessionType) { cacheSessionType = sessionType; }
    static bool SetMaxCacheCount(int32_t count);
    static bool IsCacheSessionType(int32_t sessionType) { return sessionType == cacheSessionType; }

    static void InsertOrUpdateMessage(const std::shared_ptr<LocalChatLog>& log);
    // Copies log into the first entry with its id (which keeps its place); nothing when there is
    // none or it is log itself.
    static void Update(const std::shared_ptr<LocalChatLog>& log);
    // An empty id becomes a new one made from SendID; the oldest entry goes when the list is full.
    static void Insert(const std::shared_ptr<LocalChatLog>& log);
    static bool Delete(const std::shared_ptr<LocalChatLog>& log);
    static bool Delete(const std::string& clientMsgId);
    static bool DeleteBySourceId(const std::string& sourceId, int32_t sessionType);
    static std::shared_ptr<LocalChatLog> QueryOne(const std::string& clientMsgId);
    static std::vector<std::shared_ptr<LocalChatLog>> Query(const std::string& sourceId, int32_t sessionType, int32_t count,
                                                            int64_t startTime);
    static std::vector<std::shared_ptr<LocalChatLog>> GetLatestList(int32_t count);

    // Empties the list (tests, a new player).
    static void Clear();
    static size_t Count();
};

}  // namespace Com::Vantor::SocialSdk
