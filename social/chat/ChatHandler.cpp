/*
 * Sends chat messages over the websocket and makes sure that each send ends in a result. Sending
 * updates the conversation, stores the message, passes it to the service and then starts a timed
 * watch on its id. When the time is up, the watch looks at the stored status, and a message still
 * sending is reported as failed through the same OnSendResult call that takes a MsgDataResp.
 * History is read from local storage, while older messages are only requested from the service
 * here.
 */
#include "social/chat/ChatHandler.h"

#include "engine/core/Log.h"
#include "engine/tasks/Tasks.h"
#include "social/chat/ChatDbUtil.h"
#include "social/chat/ChatNotify.h"
#include "social/chat/ChatUtil.h"
#include "social/chat/MsgConvert.h"
#include "social/controller/SocialController.h"
#include "social/controller/SocialHelper.h"
#include "social/conversation/ConversationDBUtil.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/Constant.h"
#include "social/sdk/DbInterface.h"
#include "social/sdk/SocialSdk.h"
#include "social/sdk/TopicType.h"
#include "social/sdk/UsersInterface.h"
#include "social/sdk/WSUtils.h"
#include "social/sdk/WebsocketInterface.h"

namespace Com::Vantor::SocialSdk {

ChatHandler::ChatHandler() = default;
// Watches may still be waiting at this point; after the revoke they find no handler when they wake
// and end without touching it.
ChatHandler::~ChatHandler() { weak_.Revoke(); }

void ChatHandler::SendEvent(const std::string& eventName, const google::protobuf::MessageLite& message) {
    SocialSdk::Websocket().SendMessage(WSUtils::Wrap(Topics::TopicChat, eventName, &message));
}

LocalConversation ChatHandler::GetOrCreateLocalConv(const std::string& sourceId, int32_t sessionType) {
    std::string convId = ChatUtil::GetConvIDBySessionType(sourceId, sessionType);
    if (auto stored = ConversationDBUtil::GetLocalConversation(convId)) return *stored;
    return ConversationDBUtil::CreateConv(convId, sourceId, sessionType);
}

void ChatHandler::Send(const MsgStruct& msg) {
    // A message stored with another status than sending is not sendable: nothing changes.
    std::shared_ptr<LocalChatLog> stored = ChatDbUtil::GetLocalChatLog(msg.ClientMsgID, msg.SessionType);
    if (stored && stored->Status != ChatConst::MsgStatusSending) return;

    LocalConversation conv = GetOrCreateLocalConv(msg.RecvID, msg.SessionType);
    conv.LatestMsg = SocialSdk::Localization().GetContentText(msg);
    conv.LatestMsgSendTime = msg.SendTime;
    ConversationDBUtil::InsertOrUpdateCommonMessage(conv);

    // Stored before the watch starts, since the timeout acts only on a message it can find in
    // storage. A message already stored as sending is sent again but not stored twice.
    if (!stored) ChatDbUtil::InsertOrUpdateMessage(msg);

    social_sdk_ws::MsgData data;
    MsgConvert::ToMsgData(msg, data);
    if (msg.AtElem)
        for (const std::string& id : msg.AtElem->AtUserList) data.add_atuseridlist(id);
    SendEvent(EventNameConst::ChatSend, data);
    Watch(msg.ClientMsgID, msg.SessionType);
}

void ChatHandler::Resend(const MsgStruct& msg) {
    std::shared_ptr<LocalChatLog> stored = ChatDbUtil::GetLocalChatLog(msg.ClientMsgID, msg.SessionType);
    if (!stored || stored->Status != ChatConst::MsgStatusSendFailed) return;
    // The status goes back to sending before the watch starts, or the timeout would find the
    // message failed already and do nothing. It also makes a second Resend return early while the
    // first is still open.
    stored->Status = ChatConst::MsgStatusSending;
    ChatDbUtil::InsertOrUpdateMessage(stored);

    social_sdk_ws::MsgData data;
    MsgConvert::ToMsgData(msg, data);
    SendEvent(EventNameConst::ChatSend, data);
    Watch(msg.ClientMsgID, msg.SessionType);
}

// Each send of an id gets a new number, which makes older timers for it void. Example with 10
// seconds: a send at 0 s has number 1 and a resend at 6 s number 2; the timer waking at 10 s sees
// 2 and stops, and the one at 16 s decides.
void ChatHandler::Watch(const std::string& clientMsgId, int32_t sessionType) {
    uint64_t generation = ++generation_;
    pending_[clientMsgId] = generation;
    WatchSend(weak_.GetWeakPtr(), clientMsgId, sessionType, generation).Forget();
}

// Static and with its arguments by value, because the coroutine outlives the call that started it
// and possibly the handler too.
engine::Task<void> ChatHandler::WatchSend(engine::WeakPtr<ChatHandler> self, std::string clientMsgId, int32_t sessionType,
                                          uint64_t generation) {
    co_await engine::Delay(SendTimeoutSeconds, engine::DelayType::Realtime);
    ChatHandler* handler = self.Get();
    if (!handler) co_return;
    auto it = handler->pending_.find(clientMsgId);
    if (it == handler->pending_.end() || it->second != generation) co_return;  // a later send watches it
    handler->pending_.erase(it);
    std::shared_ptr<LocalChatLog> row = ChatDbUtil::GetLocalChatLog(clientMsgId, sessionType);
    // Answers do not cancel the timer; a changed status, or a deleted message, is what tells it
    // that there is nothing left to fail.
    if (!row || row->Status != ChatConst::MsgStatusSending) co_return;
    engine::Log::Warning("chat message " + clientMsgId + " had no answer in time: failed");
    social_sdk_ws::MsgDataResp timeout;
    timeout.set_errcode(-1);
    timeout.set_clientmsgid(clientMsgId);
    if (const auto& notify = SocialController::Instance().ChatNotify_) notify->OnSendResult(timeout);
}

// Has to run before this run sends anything, as it cannot tell an old message from one just sent.
// The cache needs no pass because it does not outlive a run.
int32_t ChatHandler::FailInterruptedSends() {
    int32_t n = 0;
    for (LocalChatLog row : SocialSdk::Db().Query<LocalChatLog>().Where("Status", ChatConst::MsgStatusSending).ToList()) {
        row.Status = ChatConst::MsgStatusSendFailed;
        SocialSdk::Db().UpdateItem(row);
        ++n;
    }
    if (n) engine::Log::Info("chat: " + std::to_string(n) + " message(s) left sending by an earlier run marked failed");
    return n;
}

// Returns 0 for an empty or unknown id, which the local history query takes as no time limit, so
// the newest page comes back.
int64_t ChatHandler::GetMsgTime(const std::string& startMsgId, int32_t sessionType) {
    if (startMsgId.empty()) return 0;
    std::shared_ptr<LocalChatLog> row = ChatDbUtil::GetCommonMessage(startMsgId, sessionType);
    return row ? row->SendTime : 0;
}

std::vector<std::shared_ptr<MsgStruct>> ChatHandler::GetHistoryMessageList(const std::string& sourceId, int32_t sessionType,
                                                                           int32_t count, const std::string& startMsgId) {
    // The time limit is inclusive, so the start message itself is part of the page again if its
    // status is one that history shows.
    return ChatDbUtil::GetMessageList(sourceId, sessionType, count, GetMsgTime(startMsgId, sessionType));
}

void ChatHandler::GetHistoryMessageListFromServer(const std::string& sourceId, int32_t sessionType,
                                                  const std::string& startMsgId) {
    social_sdk_ws::GetChatLogReq req;
    req.set_operationid(SocialHelper::NewOperationId());
    req.set_sessiontype(sessionType);
    req.set_conversationid(sourceId);
    req.set_lastmsgtime(GetMsgTime(startMsgId, sessionType));
    SendEvent(EventNameConst::ChatPullHistory, req);
}

// Removes local messages only; no event goes to the service.
void ChatHandler::DeleteHistoryMessageList(const std::string& sourceId, int32_t sessionType) {
    ChatDbUtil::DeleteMessageList(sourceId, sessionType);
}

}  // namespace Com::Vantor::SocialSdk
