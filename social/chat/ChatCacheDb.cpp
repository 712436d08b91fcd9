/*
 * Keeps recent chat messages in one process-wide in-memory list, held in insertion order and
 * looked up by linear scan. Messages normally enter through InsertOrUpdateMessage, which uses
 * QueryOne to choose between overwriting a stored entry and appending a new one. The list holds
 * shared pointers, so callers and query results share the same objects as the cache.
 */
#include "social/chat/ChatCacheDb.h"

#include <algorithm>

#include "social/chat/ChatDbUtil.h"
#include "social/chat/ChatUtil.h"
#include "social/sdk/SocialSdk.h"

namespace Com::Vantor::SocialSdk {

namespace {
std::vector<std::shared_ptr<LocalChatLog>>& Entries() {
    static std::vector<std::shared_ptr<LocalChatLog>> cache;
    return cache;
}
}  // namespace

bool ChatCacheDb::SetMaxCacheCount(int32_t count) {
    if (count <= 0) return false;
    maxCacheCount = count;
    return true;
}

void ChatCacheDb::InsertOrUpdateMessage(const std::shared_ptr<LocalChatLog>& log) {
    if (!log) return;
    if (QueryOne(log->ClientMsgID)) Update(log);
    else Insert(log);
}

// Copies into the stored object, so its place in the list stays and holders of that pointer see
// the new values.
void ChatCacheDb::Update(const std::shared_ptr<LocalChatLog>& log) {
    if (!log) return;
    std::shared_ptr<LocalChatLog> entry = QueryOne(log->ClientMsgID);
    if (!entry || entry == log) return;
    *entry = *log;
}

void ChatCacheDb::Insert(const std::shared_ptr<LocalChatLog>& log) {
    if (!log) return;
    // The id is written into the caller's object too; later lookups, updates and deletes depend on
    // it.
    if (log->ClientMsgID.empty()) log->ClientMsgID = ChatUtil::GetClientMsgId(log->SendID);
    auto& cache = Entries();
    // At the limit one entry leaves for each one added, the earliest inserted rather than the one
    // with the lowest SendTime.
    if (int64_t(cache.size()) >= maxCacheCount && !cache.empty()) cache.erase(cache.begin());
    cache.push_back(log);
}

bool ChatCacheDb::Delete(const std::shared_ptr<LocalChatLog>& log) { return log && Delete(log->ClientMsgID); }

bool ChatCacheDb::Delete(const std::string& clientMsgId) {
    auto& cache = Entries();
    auto it = std::find_if(cache.begin(), cache.end(), [&](const auto& e) { return e->ClientMsgID == clientMsgId; });
    if (it == cache.end()) return false;
    cache.erase(it);
    return true;
}

// Returns true even when nothing matched.
bool ChatCacheDb::DeleteBySourceId(const std::string& sourceId, int32_t sessionType) {
    const std::string self = SocialSdk::SelfUserId();
    auto& cache = Entries();
    std::erase_if(cache, [&](const auto& e) { return ChatDbUtil::BelongsToChat(e->SendID, e->RecvID, sourceId, sessionType, self); });
    return true;
}

std::shared_ptr<LocalChatLog> ChatCacheDb::QueryOne(const std::string& clientMsgId) {
    for (const auto& e : Entries())
        if (e->ClientMsgID == clientMsgId) return e;
    return nullptr;
}

// startTime is an inclusive upper bound, and values below 1 lift it. The result runs from oldest
// to newest.
std::vector<std::shared_ptr<LocalChatLog>> ChatCacheDb::Query(const std::string& sourceId, int32_t sessionType, int32_t count,
                                                              int64_t startTime) {
    const std::string self = SocialSdk::SelfUserId();
    std::vector<std::shared_ptr<LocalChatLog>> rows;
    for (const auto& e : Entries())
        if (e->Status <= 3 && e->SessionType == sessionType && (startTime < 1 || e->SendTime <= startTime) &&
            ChatDbUtil::BelongsToChat(e->SendID, e->RecvID, sourceId, sessionType, self))
            rows.push_back(e);
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->SendTime < b->SendTime; });
    const size_t n = rows.size(), take = size_t(std::max(count, 0));
    // Keeps the newest rows: with 5 matches and count 2, the first 3 go. A zero or negative count
    // leaves none.
    if (take < n) rows.erase(rows.begin(), rows.begin() + std::ptrdiff_t(n - take));
    return rows;
}

std::vector<std::shared_ptr<LocalChatLog>> ChatCacheDb::GetLatestList(int32_t count) {
    const auto& cache = Entries();
    // Unlike in Query, a zero or negative count here returns the whole cache.
    if (count <= 0 || size_t(count) >= cache.size()) return cache;
    return {cache.end() - count, cache.end()};
}

void ChatCacheDb::Clear() { Entries().clear(); }
size_t ChatCacheDb::Count() { return Entries().size(); }

}  // namespace Com::Vantor::SocialSdk
