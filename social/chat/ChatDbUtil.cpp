/*
 * Routes each chat storage call by session type, either to the in-memory cache or to the
 * LocalChatLog table, and turns rows into messages for display. Both stores follow one rule for
 * which messages belong to a chat, held as SQL conditions in ChatQuery and as plain comparisons in
 * BelongsToChat, so a change to one has to be made in the other. Conversations are first reduced
 * to a source id, and an empty one means there is nothing to read or count.
 */
#include "social/chat/ChatDbUtil.h"

#include <algorithm>

#include "social/chat/ChatCacheDb.h"
#include "social/chat/ChatContent.h"
#include "social/chat/MsgConvert.h"
#include "social/conversation/LocalConversation.h"
#include "social/sdk/DbInterface.h"
#include "social/sdk/SocialSdk.h"

namespace Com::Vantor::SocialSdk {

namespace {

using Rows = std::vector<std::shared_ptr<LocalChatLog>>;

DbInterface& Db() { return SocialSdk::Db(); }

// Status 1..3 of one session type, optionally up to startTime, of the chat with sourceId.
SQLite::TableQuery<LocalChatLog> ChatQuery(const std::string& sourceId, int32_t sessionType, int64_t startTime) {
    Db().EnsureIndex<LocalChatLog>(ChatDbUtil::HistoryIndex, {"SessionType", "SendTime"});
    auto q = Db().Query<LocalChatLog>().Where("SessionType", sessionType).Where("Status", "<=", 3);
    if (startTime > 0) q = q.Where("SendTime", "<=", startTime);
    // In the player's chat with themselves both ends must match. With the either-end rule below, a
    // message from u1 to u2 would also show up in u1's own chat, because u1 is its sender.
    if (sessionType == 1 && sourceId == SocialSdk::SelfUserId()) return q.Where("SendID", sourceId).Where("RecvID", sourceId);
    return q.WhereEither("SendID", "RecvID", sourceId);
}

Rows Shared(std::vector<LocalChatLog>&& list) {
    Rows out;
    out.reserve(list.size());
    for (auto& r : list) out.push_back(std::make_shared<LocalChatLog>(std::move(r)));
    return out;
}

}  // namespace

// Takes the player's id as a parameter and reads no shared state. Example with selfId u1 and
// session type 1: a message from u1 to u2 belongs to the chat with u2, but not to the chat with
// u1.
bool ChatDbUtil::BelongsToChat(const std::string& sendId, const std::string& recvId, const std::string& sourceId,
                               int32_t sessionType, const std::string& selfId) {
    if (sessionType == 1 && sourceId == selfId) return sendId == sourceId && recvId == sourceId;
    return sendId == sourceId || recvId == sourceId;
}

// Super group and notification conversations (types 3 and 4) end up with an empty id, which the
// callers here answer with no messages or a count of 0.
std::string ChatDbUtil::ConvSourceId(const LocalConversation& c) {
    if (c.ConversationType == ChatConst::SingleChatType) return c.UserID;
    if (ChatConst::IsGroupChatType(c.ConversationType)) return c.GroupID;
    return {};
}

// For the cached type a miss is final, because messages of that type are never written to the
// table through this class. A database hit is a fresh copy, so a change to it has to be stored
// again to last.
std::shared_ptr<LocalChatLog> ChatDbUtil::GetLocalChatLog(const std::string& clientMsgId, int32_t sessionType) {
    if (sessionType < 1) {
        if (auto cached = ChatCacheDb::QueryOne(clientMsgId)) return cached;
    } else if (ChatCacheDb::IsCacheSessionType(sessionType)) {
        return ChatCacheDb::QueryOne(clientMsgId);
    }
    auto row = Db().Get<LocalChatLog>(clientMsgId);
    return row ? std::make_shared<LocalChatLog>(std::move(*row)) : nullptr;
}

// Follows the same cache rule as the id lookup above, but finds the row by a query on the
// ClientMsgID column rather than by primary key.
std::shared_ptr<LocalChatLog> ChatDbUtil::GetCommonMessage(const std::string& clientMsgId, int32_t sessionType) {
    if (sessionType < 1) {
        if (auto cached = ChatCacheDb::QueryOne(clientMsgId)) return cached;
    } else if (ChatCacheDb::IsCacheSessionType(sessionType)) {
        return ChatCacheDb::QueryOne(clientMsgId);
    }
    auto row = Db().Query<LocalChatLog>().Where("ClientMsgID", clientMsgId).FirstOrDefault();
    return row ? std::make_shared<LocalChatLog>(std::move(*row)) : nullptr;
}

void ChatDbUtil::InsertOrUpdateMessage(const MsgStruct& msg) {
    auto row = std::make_shared<LocalChatLog>();
    MsgConvert::ToLocalChatLog(msg, *row);
    InsertOrUpdateMessage(row);
}

void ChatDbUtil::InsertOrUpdateMessage(const std::shared_ptr<LocalChatLog>& log) {
    if (!log) return;
    if (ChatCacheDb::IsCacheSessionType(log->SessionType)) ChatCacheDb::InsertOrUpdateMessage(log);
    else Db().InsertOrReplace(*log);
}

void ChatDbUtil::UpdateLocalChatLog(const std::shared_ptr<LocalChatLog>& log) {
    if (!log) return;
    if (ChatCacheDb::IsCacheSessionType(log->SessionType)) ChatCacheDb::Update(log);
    else Db().UpdateItem(*log);
}

void ChatDbUtil::DeleteLocalChatLog(const std::string& clientMsgId) {
    if (!ChatCacheDb::Delete(clientMsgId)) Db().DeletePrimaryKey<LocalChatLog>(clientMsgId);
}

std::vector<std::shared_ptr<LocalChatLog>> ChatDbUtil::GetLocalChatLog(const std::string& sourceId, int32_t sessionType,
                                                                        int32_t count, int64_t startTime) {
    if (ChatCacheDb::IsCacheSessionType(sessionType)) return ChatCacheDb::Query(sourceId, sessionType, count, startTime);
    // Needed because SQLite reads a negative LIMIT as no limit, which would turn a bad count into
    // the whole history.
    if (count <= 0) return {};
    // Newest first on the index, then turned oldest first: the last `count` rows by SendTime.
    Rows rows = Shared(ChatQuery(sourceId, sessionType, startTime).OrderByDescending("SendTime").Take(count).ToList());
    std::reverse(rows.begin(), rows.end());
    return rows;
}

std::vector<std::shared_ptr<MsgStruct>> ChatDbUtil::GetMessageList(const std::string& sourceId, int32_t sessionType,
                                                                   int32_t count, int64_t startTime) {
    std::vector<std::shared_ptr<MsgStruct>> out;
    for (const auto& row : GetLocalChatLog(sourceId, sessionType, count, startTime)) out.push_back(ToMsgStruct(*row));
    return out;
}

std::vector<std::shared_ptr<LocalChatLog>> ChatDbUtil::GetConvMessages(const LocalConversation& conversation) {
    std::string source = ConvSourceId(conversation);
    if (source.empty()) return {};
    // The largest int32_t as count and 0 as start time together mean the whole chat, still limited
    // to the statuses that history shows.
    return GetLocalChatLog(source, conversation.ConversationType, 2147483647, 0);
}

// Both bounds are strict: with `after` 200 and messages at 100, 200 and 300 only the last one
// counts, and only if exceptSender did not send it.
int32_t ChatDbUtil::CountConvMessagesAfter(const LocalConversation& conversation, int64_t after,
                                           const std::string& exceptSender) {
    std::string source = ConvSourceId(conversation);
    if (source.empty()) return 0;
    const int32_t type = conversation.ConversationType;
    if (ChatCacheDb::IsCacheSessionType(type)) {
        int32_t n = 0;
        for (const auto& row : ChatCacheDb::Query(source, type, 2147483647, 0))
            n += row->SendTime > after && row->SendID != exceptSender;
        return n;
    }
    auto q = ChatQuery(source, type, 0).Where("SendTime", ">", after).Where("SendID", "!=", exceptSender);
    // The database counts in 64 bits; the cap keeps the narrowing from wrapping to a negative
    // number.
    return int32_t(std::min<int64_t>(q.Count(), 2147483647));
}

void ChatDbUtil::DeleteMessageList(const std::string& sourceId, int32_t sessionType) {
    if (ChatCacheDb::IsCacheSessionType(sessionType)) {
        ChatCacheDb::DeleteBySourceId(sourceId, sessionType);
        return;
    }
    // Built without ChatQuery on purpose of scope: no status condition applies, so revoked,
    // filtered and other rows that history hides are removed too.
    auto q = Db().Query<LocalChatLog>().Where("SessionType", sessionType);
    if (sessionType == 1 && sourceId == SocialSdk::SelfUserId()) q = q.Where("SendID", sourceId).Where("RecvID", sourceId);
    else q = q.WhereEither("SendID", "RecvID", sourceId);
    // ToList has read all matching rows before the first delete, so no row is removed while the
    // query is still running over the table.
    for (const LocalChatLog& row : q.ToList()) Db().DeletePrimaryKey<LocalChatLog>(row.ClientMsgID);
}

std::shared_ptr<MsgStruct> ChatDbUtil::ToMsgStruct(const LocalChatLog& log) {
    auto msg = std::make_shared<MsgStruct>(MsgConvert::FromLocalChatLog(log));
    // The result is ignored because a message whose element does not decode is still returned,
    // with its raw Content.
    ChatContent::DecodeElement(*msg);
    return msg;
}

}  // namespace Com::Vantor::SocialSdk
