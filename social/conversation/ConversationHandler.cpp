/*
 * Keeps the local conversation table in step with the server in both directions. Server records
 * pass through Transfer, take over the client-owned fields of a stored row if there is one, and
 * are written back. Player actions change the local tables first, then send the change and tell
 * Listener. CheckRedChat adds up its totals from the table, so rows have to be written before it
 * runs. A frame that cannot be parsed throws before anything is stored, and the caller has to
 * catch it.
 */
#include "social/conversation/ConversationHandler.h"

#include <functional>

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "social/chat/ChatConst.h"
#include "social/chat/ChatDbUtil.h"
#include "social/chat/ChatUtil.h"
#include "social/controller/SocialController.h"
#include "social/controller/SocialHelper.h"
#include "social/conversation/ConversationDBUtil.h"
#include "social/group/GroupDB.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/Constant.h"
#include "social/sdk/DbInterface.h"
#include "social/sdk/SocialSdk.h"
#include "social/sdk/TopicType.h"
#include "social/sdk/WSUtils.h"
#include "social/sdk/WebsocketInterface.h"

namespace Com::Vantor::SocialSdk {

namespace {

// Requests from this class travel on the conversation topic, and the event name tells them apart.
void Send(const std::string& event, const google::protobuf::MessageLite& message) {
    SocialSdk::Websocket().SendMessage(WSUtils::Wrap(Topics::TopicConversation, event, &message));
}

}  // namespace

ConversationHandler::ConversationHandler() {
    RegisterEvent(EventNameConst::TopicConvSync, [this](const social_sdk_ws::GeneralMsgData& m) { OnHandleConvSync(m); });
    RegisterEvent(EventNameConst::ConvNotification,
                  [this](const social_sdk_ws::GeneralMsgData& m) { OnHandleConvNotification(m); });
    RegisterEvent(EventNameConst::ConversationFieldUpdate, [](const social_sdk_ws::GeneralMsgData& m) {
        // An empty body is accepted. Otherwise the reply is only checked for being readable: the
        // table needs no change, because the Mark methods wrote the row before they sent the
        // request.
        if (m.data().empty()) return;
        social_sdk_ws::ModifyConversationFieldResp resp;
        if (!resp.ParseFromString(m.data())) throw engine::FormatException("conv.field.update: not a ModifyConversationFieldResp");
    });
}

// The latest message and its time are not set here and keep their defaults, so a stored row's
// values have to be merged in before the result replaces that row.
LocalConversation ConversationHandler::Transfer(const social_sdk_ws::Conversation& c) {
    LocalConversation l;
    l.OwnerUserID = c.owneruserid();
    l.ConversationID = c.conversationid();
    l.RecvMsgOpt = c.recvmsgopt();
    l.ConversationType = c.conversationtype();
    l.UserID = c.userid();
    l.GroupID = c.groupid();
    l.UnreadCount = c.unreadcount();
    l.IsPinned = c.ispinned();
    l.GroupAtType = c.groupattype();
    l.UpdateUnreadCountTime = c.updateunreadcounttime();
    return l;
}

// Mirrors Transfer field by field; the latest message and its time stay on the client.
social_sdk_ws::Conversation ConversationHandler::ToServerData(const LocalConversation& l) {
    social_sdk_ws::Conversation c;
    c.set_owneruserid(l.OwnerUserID);
    c.set_conversationid(l.ConversationID);
    c.set_recvmsgopt(l.RecvMsgOpt);
    c.set_conversationtype(l.ConversationType);
    c.set_userid(l.UserID);
    c.set_groupid(l.GroupID);
    c.set_unreadcount(l.UnreadCount);
    c.set_ispinned(l.IsPinned);
    c.set_groupattype(l.GroupAtType);
    c.set_updateunreadcounttime(l.UpdateUnreadCountTime);
    return c;
}

// Counts the stored messages afresh instead of adding to the old number, so repeating the call
// does no harm. UpdateUnreadCountTime has to hold its final value before the call.
void ConversationHandler::CalcConvUnreadCount(LocalConversation& conversation) {
    conversation.UnreadCount =
        ChatDbUtil::CountConvMessagesAfter(conversation, conversation.UpdateUnreadCountTime, SocialSdk::SelfUserId());
}

// The request carries the whole record, and fieldType says which field it is about. A caller that
// changes two fields therefore calls this twice, with an operation id for each.
void ConversationHandler::ModifyConv(const LocalConversation& conversation, int32_t fieldType, const std::string& operationId) {
    social_sdk_ws::ModifyConversationFieldReq req;
    *req.mutable_conversation() = ToServerData(conversation);
    req.set_fieldtype(fieldType);
    req.add_useridlist(SocialHelper::UserId());
    req.set_operationid(operationId);
    Send(EventNameConst::ConversationFieldUpdate, req);
}

void ConversationHandler::DelConv(const std::string& convId) {
    social_sdk_ws::DelConversationReq req;
    req.set_owneruserid(SocialSdk::SelfUserId());
    req.set_conversationid(convId);
    Send(EventNameConst::ConversationDelete, req);
}

void ConversationHandler::MarkConversationRead(const std::string& convId) {
    std::optional<LocalConversation> conv = ConversationDBUtil::GetLocalConversation(convId);
    // An unknown id ends silently here, while the pin and receive-option actions log a warning.
    if (!conv) return;
    const bool mentioned = conv->GroupAtType != 0;
    if (conv->UnreadCount <= 0) {
        // Nothing unread, but a mention left set (a muted conversation) is cleared alone.
        if (!mentioned) return;
        conv->GroupAtType = 0;
        ConversationDBUtil::InsertOrUpdateCommonMessage(*conv);
        ModifyConv(*conv, ChatConst::FieldGroupAtType, SocialHelper::NewOperationId());
        Listener->OnConvChanged.Invoke(*conv);
        CheckRedChat();
        return;
    }
    conv->UnreadCount = 0;
    // The read mark is in milliseconds and moves together with the count: with the count alone set
    // to zero, the next CalcConvUnreadCount would bring the old messages back.
    conv->UpdateUnreadCountTime = SocialSdk::ServerTimestamp() * 1000;
    conv->GroupAtType = 0;
    // Written before CheckRedChat below, which reads the table and not this object.
    ConversationDBUtil::InsertOrUpdateCommonMessage(*conv);
    ModifyConv(*conv, ChatConst::FieldUnread, SocialHelper::NewOperationId());
    // The mention is a second field and needs its own request, which is sent only if there was a
    // mention to clear.
    if (mentioned) ModifyConv(*conv, ChatConst::FieldGroupAtType, SocialHelper::NewOperationId());
    Listener->OnConvChanged.Invoke(*conv);
    CheckRedChat();
}

void ConversationHandler::MarkConversationPinned(const std::string& convId) {
    std::optional<LocalConversation> conv = ConversationDBUtil::GetLocalConversation(convId);
    if (!conv) {
        engine::Log::Warning("MarkConversationPinned: no conversation " + convId);
        return;
    }
    // This is a toggle: a second call undoes the first, so a repeated request does not leave the
    // conversation pinned.
    conv->IsPinned = !conv->IsPinned;
    ConversationDBUtil::InsertOrUpdateCommonMessage(*conv);
    ModifyConv(*conv, ChatConst::FieldIsPinned, SocialHelper::NewOperationId());
    // Pinning moves the entry within the sorted list, so listeners are told that the list changed
    // and not just one record.
    Listener->OnConvSync.Invoke();
}

void ConversationHandler::MarkConversationRecvMsgOpt(const std::string& convId, int32_t recvMsgOpt) {
    std::optional<LocalConversation> conv = ConversationDBUtil::GetLocalConversation(convId);
    if (!conv) {
        engine::Log::Warning("MarkConversationRecvMsgOpt: no conversation " + convId);
        return;
    }
    conv->RecvMsgOpt = recvMsgOpt;
    ConversationDBUtil::InsertOrUpdateCommonMessage(*conv);
    ModifyConv(*conv, ChatConst::FieldRecvMsgOpt, SocialHelper::NewOperationId());
    Listener->OnConvChanged.Invoke(*conv);
    CheckRedChat();
}

// The three arguments have to denote the same conversation: convId selects the row and the server
// request, sourceId and sessionType select the messages, and nothing here compares them.
void ConversationHandler::DeleteConversation(const std::string& convId, const std::string& sourceId, int32_t sessionType) {
    ConversationDBUtil::DeleteLocalConversation(convId);
    ChatDbUtil::DeleteMessageList(sourceId, sessionType);
    DelConv(convId);
    Listener->OnConvSync.Invoke();
    // The row is gone by now, so its unread messages drop out of the totals.
    CheckRedChat();
}

// Adds a chat list entry for the joined group of type 4. It can be called repeatedly: with no such
// group, or with the entry already stored, it does nothing.
void ConversationHandler::InsertWorldChannel() {
    std::optional<LocalGroup> world = GroupDB::GetJoinedGroupByType(4);
    if (!world) return;
    const std::string groupId = world->GroupID.value_or("");
    std::string convId = ChatUtil::GetConvIDBySessionType(groupId, ChatConst::WorldChannelChatType);
    if (ConversationDBUtil::GetLocalConversation(convId)) return;
    LocalConversation conv = ConversationDBUtil::CreateConv(convId, groupId, ChatConst::WorldChannelChatType);
    ConversationDBUtil::InsertOrUpdateCommonMessage(conv);
    // A static method has no Listener of its own and reaches it through the controller. Before
    // OnInit has built ConvHandler, the row is stored without a notice.
    if (auto& handler = SocialController::Instance().ConvHandler) handler->Listener->OnConvChanged.Invoke(conv);
}

// Sums unread messages into five totals. For example, a single chat with 2 unread, a joined group
// of type 1 with 3 and a group no longer joined with 5 send private 2, team 3 and zero for clan,
// group and world.
void ConversationHandler::CheckRedChat() {
    int32_t privateChat = 0, clan = 0, group = 0, team = 0, world = 0;
    // Only rows with something unread count; the table reads them alone.
    for (const LocalConversation& c : SocialSdk::Db().Query<LocalConversation>().Where("UnreadCount", ">=", 1).ToList()) {
        if (c.ConversationType == ChatConst::SingleChatType) {
            privateChat += c.UnreadCount;
        } else if (ChatConst::IsGroupChatType(c.ConversationType)) {
            // The kind of group comes from the joined-group record, because the conversation row
            // does not hold it. Rows of groups without such a record are left out of the totals.
            std::optional<LocalGroup> joined = GroupDB::GetJoinedGroup(c.GroupID);
            if (!joined) continue;
            switch (joined->GroupType) {
                case 1: team += c.UnreadCount; break;
                case 2: clan += c.UnreadCount; break;
                case 4: world += c.UnreadCount; break;
                default: group += c.UnreadCount; break;
            }
        }
    }
    // The five totals are sent even when they are zero, so that a count which has dropped to
    // nothing replaces the one sent before.
    SocialSdk::SendEventRedDot(SocialSdk::RedDotKey_PrivateChat, privateChat);
    SocialSdk::SendEventRedDot(SocialSdk::RedDotKey_ClanChat, clan);
    SocialSdk::SendEventRedDot(SocialSdk::RedDotKey_GroupChat, group);
    SocialSdk::SendEventRedDot(SocialSdk::RedDotKey_TeamChat, team);
    SocialSdk::SendEventRedDot(SocialSdk::RedDotKey_WorldChat, world);
}

void ConversationHandler::OnHandleConvSync(const social_sdk_ws::GeneralMsgData& msg) {
    // An empty body leaves the table alone, but the red dots and the finish callback below still
    // run.
    if (!msg.data().empty()) {
        social_sdk_ws::SyncConversationResp resp;
        if (!resp.ParseFromString(msg.data())) throw engine::FormatException("topic.conversation.sync: not a SyncConversationResp");
        std::vector<LocalConversation> server;
        for (const auto& c : resp.conversationlist()) server.push_back(Transfer(c));
        std::function<std::string(const LocalConversation&)> key = [](const LocalConversation& c) { return c.ConversationID; };
        // The diff and the index below match records by ConversationID, so the list is first
        // brought to one record for each id.
        server = WSUtils::DistinctByKey(std::move(server), key, "conversationList");
        std::vector<LocalConversation> local = ConversationDBUtil::GetAllLocalConversationList();
        // The index lists used below point into server, the first argument. Local rows that the
        // server did not send are not deleted here.
        WSUtils::DiffResult diff = WSUtils::CheckDiff(server, local, key);
        engine::Dictionary<std::string, int32_t> localIndex;
        for (size_t i = 0; i < local.size(); ++i) localIndex.Set(local[i].ConversationID, int32_t(i));
        for (int32_t i : diff.aInBNot) {
            LocalConversation& c = server[size_t(i)];
            // A new row has nothing local to merge. Its count is taken from the messages already
            // stored and replaces the number the server sent.
            CalcConvUnreadCount(c);
            ConversationDBUtil::InsertOrUpdateCommonMessage(c);
        }
        for (int32_t i : diff.changes) {
            LocalConversation& c = server[size_t(i)];
            // The id is present on both sides, so the result of Find is used without a test. The
            // merge has to come before the recount, because it copies the old UnreadCount over the
            // record.
            ConversationDBUtil::AdaptLocalData(c, local[size_t(*localIndex.Find(c.ConversationID))]);
            CalcConvUnreadCount(c);
            ConversationDBUtil::InsertOrUpdateCommonMessage(c);
        }
    }
    CheckRedChat();
    // Called last, so the callback finds the table and the red dots up to date. If parsing threw
    // above, it is not called.
    if (SocialSdk::EventAddTopicFinish) SocialSdk::EventAddTopicFinish(Topics::TopicConversation);
}

void ConversationHandler::OnHandleConvNotification(const social_sdk_ws::GeneralMsgData& msg) {
    social_sdk_ws::TipsComm tips;
    if (!tips.ParseFromString(msg.data())) throw engine::FormatException("conversation.notification: not a TipsComm");
    // Other kinds of tips arrive under the same event and are ignored. The detail bytes are a
    // message of their own whose type depends on tipstype, so this test has to come before they
    // are parsed.
    if (tips.tipstype() != Constant::ConversationChangeNotification) return;
    social_sdk_ws::ConversationUpdateTips update;
    if (!update.ParseFromString(tips.detail())) throw engine::FormatException("conversation.notification: not a ConversationUpdateTips");
    LocalConversation c = Transfer(update.conversation());
    if (std::optional<LocalConversation> stored = ConversationDBUtil::GetLocalConversation(c.ConversationID)) {
        // Same order as in the sync: merge the client's fields, then recount from the server's
        // read time, then store.
        ConversationDBUtil::AdaptLocalData(c, *stored);
        CalcConvUnreadCount(c);
        ConversationDBUtil::InsertOrUpdateCommonMessage(c);
        Listener->OnConvChanged.Invoke(c);
    } else {
        // A conversation seen for the first time keeps the unread count the server sent. The list
        // gains an entry, so OnConvSync is raised instead of a change to one record.
        ConversationDBUtil::InsertOrUpdateCommonMessage(c);
        Listener->OnConvSync.Invoke();
    }
    CheckRedChat();
}

}  // namespace Com::Vantor::SocialSdk
