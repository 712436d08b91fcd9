/*
 * Decodes what arrives on three chat routes and brings the local store, the conversations and the
 * listener up to date. Live pushes and history items share one path, ParseToSaveChatMsg: convert,
 * decode the element, apply a revoke, then store the message and refresh its conversation. The
 * result of that path decides whether the listener gets the message. A send reply takes a shorter
 * path that moves the stored row's status and reports failures.
 */
#include "social/chat/ChatNotify.h"

#include <exception>

#include "engine/core/Log.h"
#include "protocol/codec/MessageCodec.h"
#include "social/chat/ChatContent.h"
#include "social/chat/ChatDbUtil.h"
#include "social/chat/ChatUtil.h"
#include "social/chat/MsgConvert.h"
#include "social/controller/SocialController.h"
#include "social/controller/SocialHelper.h"
#include "social/conversation/ConversationDBUtil.h"
#include "social/conversation/ConversationHandler.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/Constant.h"
#include "social/sdk/SocialSdk.h"
#include "social/sdk/UsersInterface.h"

namespace Com::Vantor::SocialSdk {

namespace {

// Within 1000 to 2000 just 1500 to 1599 and FriendAddedNotification are kept; types outside that
// range pass. So 999, 1500 and 2001 are kept, while 1600 is dropped unless it is
// FriendAddedNotification.
bool Dropped(int32_t contentType) {
    if (contentType < 1000 || contentType > 2000) return false;
    if (contentType == Constant::FriendAddedNotification) return false;
    return contentType < 1500 || contentType > 1599;
}

}  // namespace

ChatNotify::ChatNotify() {
    // The handlers capture this, so they must not run after the object is destroyed.
    RegisterEvent(EventNameConst::ChatSend, [this](const social_sdk_ws::GeneralMsgData& m) { OnHandleChatSend(m); });
    RegisterEvent(EventNameConst::ImMsgReceive, [this](const social_sdk_ws::GeneralMsgData& m) { OnHandleNotifyMessages(m); });
    RegisterEvent(EventNameConst::ChatPullHistory, [this](const social_sdk_ws::GeneralMsgData& m) { OnHandlePullHistory(m); });
}

void ChatNotify::OnHandleChatSend(const social_sdk_ws::GeneralMsgData& msg) {
    // Empty bytes are a valid protobuf message with default fields, so without this check they
    // could read as error code 0, an acceptance.
    if (msg.data().empty()) return;
    social_sdk_ws::MsgDataResp resp;
    std::string error;
    if (!protocol::ParseLenient(resp, msg.data(), &error)) {
        engine::Log::Warning("chat.send: reply is not a MsgDataResp: " + error);
        return;
    }
    OnSendResult(resp);
}

void ChatNotify::OnSendResult(const social_sdk_ws::MsgDataResp& resp) {
    std::shared_ptr<LocalChatLog> row = ChatDbUtil::GetLocalChatLog(resp.clientmsgid(), -1);
    // The unsigned cast turns negative codes into large values: -1 becomes 4294967295 and counts
    // as a failure.
    if (uint32_t(resp.errcode()) < 2) {
        // Accepted: a row still sending is sent, also when no echo follows.
        if (row && row->Status == ChatConst::MsgStatusSending) {
            row->Status = ChatConst::MsgStatusSendSuccess;
            ChatDbUtil::UpdateLocalChatLog(row);
        }
        return;
    }
    // Without a row there is no message to show, so handlers of this event must accept a null
    // message.
    if (!row) {
        Listener->OnSendMessageError.Invoke(resp, nullptr);
        return;
    }
    row->Status = ChatConst::MsgStatusSendFailed;
    ChatDbUtil::InsertOrUpdateMessage(row);
    Listener->OnSendMessageError.Invoke(resp, ChatDbUtil::ToMsgStruct(*row));
}

void ChatNotify::OnHandleNotifyMessages(const social_sdk_ws::GeneralMsgData& msg) {
    if (msg.data().empty()) return;
    social_sdk_ws::MsgData data;
    std::string error;
    if (!protocol::ParseLenient(data, msg.data(), &error)) {
        engine::Log::Warning("im.msg.receive: push " + std::to_string(msg.seqid()) + " is not a MsgData: " + error);
        return;
    }
    data.set_seq(msg.seqid());
    // The client id is the primary key of the stored row, so a message without one has no row of
    // its own.
    if (data.clientmsgid().empty()) return;
    OnDoCallbackIM(data);
}

void ChatNotify::OnDoCallbackIM(const social_sdk_ws::MsgData& msgData) {
    if (MsgPtr message = ParseToSaveChatMsg(msgData)) Listener->OnRecvNewMessage.Invoke(message);
}

void ChatNotify::ParseMsgByContentType(MsgStruct& msg) {
    ChatContent::DecodeElement(msg);
    if (msg.ContentType == Constant::AtText && msg.AtElem) {
        const std::string self = SocialHelper::UserId();
        // Recomputed here because the flag depends on who reads, and the sender sets it to false.
        // With self "b" and the list "a", "b" it ends true, and UpdateLocalStorage then marks the
        // conversation.
        msg.AtElem->IsAtSelf = false;
        for (const std::string& id : msg.AtElem->AtUserList) msg.AtElem->IsAtSelf |= id == self;
    }
}

void ChatNotify::HandleMsgByContentType(const MsgPtr& msg) {
    if (msg->ContentType != Constant::Revoke) return;
    // An unknown target is ignored. This runs before UpdateLocalStorage, so a revoke takes effect
    // even when the notice itself is then dropped or not stored.
    std::shared_ptr<LocalChatLog> target = ChatDbUtil::GetLocalChatLog(msg->Content, msg->SessionType);
    if (!target) return;
    // Only the sender of a message may revoke it.
    if (target->SendID != msg->SendID) {
        engine::Log::Warning("chat: revoke of " + msg->Content + " by " + msg->SendID + ", not its sender, ignored");
        return;
    }
    target->Status = ChatConst::MsgStatusRevoked;
    ChatDbUtil::UpdateLocalChatLog(target);
    Listener->OnRevokeMessage.Invoke(msg);
}

ChatNotify::MsgPtr ChatNotify::ParseToSaveChatMsg(const social_sdk_ws::MsgData& msgData) {
    auto msg = std::make_shared<MsgStruct>(MsgConvert::FromMsgData(msgData));
    msg->Status = ChatConst::MsgStatusSendSuccess;
    ParseMsgByContentType(*msg);
    HandleMsgByContentType(msg);
    return UpdateLocalStorage(msg, msgData.options()) ? msg : nullptr;
}

std::string ChatNotify::GetSourceId(const MsgStruct& msg, bool isSelfSend) {
    // A single chat is named after the other party: when A writes to B, A's device yields B and
    // B's device yields A.
    if (msg.SessionType == ChatConst::SingleChatType) return isSelfSend ? msg.RecvID : msg.SendID;
    return msg.GroupID;
}

// Returns whether the message should be passed on; a message can be stored and still yield false.
bool ChatNotify::UpdateLocalStorage(const MsgPtr& msg, const Options& options) {
    const bool history = GetSwitchFromOptions(options, ChatConst::History);
    const bool unreadCount = GetSwitchFromOptions(options, ChatConst::IsUnreadCount);
    const bool conversationUpdate = GetSwitchFromOptions(options, ChatConst::IsConversationUpdate);
    const bool senderConversationUpdate = GetSwitchFromOptions(options, ChatConst::IsSenderConversationUpdate);

    if (Dropped(msg->ContentType)) return false;

    if (history) {
        if (!conversationUpdate) msg->Status = ChatConst::MsgStatusFiltered;
        // The existing row is loaded first because ToLocalChatLog leaves ServerMsgID,
        // SenderNickname and SenderFaceURL alone; starting from a new row would blank them.
        std::shared_ptr<LocalChatLog> row = ChatDbUtil::GetLocalChatLog(msg->ClientMsgID, msg->SessionType);
        if (!row) row = std::make_shared<LocalChatLog>();
        MsgConvert::ToLocalChatLog(*msg, *row);
        ChatDbUtil::InsertOrUpdateMessage(row);
    }
    if (!conversationUpdate) return false;

    const bool own = msg->SendID == SocialHelper::UserId();
    if (own && !senderConversationUpdate) return false;

    const std::string source = GetSourceId(*msg, own);
    std::string convId = ChatUtil::GetConvIDBySessionType(source, msg->SessionType);
    LocalConversation conv;
    if (auto stored = ConversationDBUtil::GetLocalConversation(convId)) conv = std::move(*stored);
    else conv = ConversationDBUtil::CreateConv(convId, source, msg->SessionType);

    // A late or pulled message older than the latest leaves the preview and unread count alone but
    // is still passed on. With a latest time of 2000, 1500 stops here and 2000 goes on.
    if (msg->SendTime < conv.LatestMsgSendTime) return true;
    if (msg->AtElem && msg->AtElem->IsAtSelf) conv.GroupAtType = AtConstant::AtMe;
    conv.LatestMsg = SocialSdk::Localization().GetContentText(*msg);
    conv.LatestMsgSendTime = msg->SendTime;
    // The comparison is strict: a message sent exactly at UpdateUnreadCountTime is not counted.
    if (unreadCount && !own && conv.RecvMsgOpt == ChatConst::ReceiveMessage && conv.UpdateUnreadCountTime < msg->SendTime)
        conv.UnreadCount += 1;
    ConversationDBUtil::InsertOrUpdateCommonMessage(conv);
    if (const auto& handler = SocialController::Instance().ConvHandler) handler->Listener->OnConvChanged.Invoke(conv);
    ConversationHandler::CheckRedChat();
    return true;
}

void ChatNotify::OnHandlePullHistory(const social_sdk_ws::GeneralMsgData& msg) {
    if (msg.data().empty()) return;
    social_sdk_ws::GetChatLogResp resp;
    std::string error;
    if (!protocol::ParseLenient(resp, msg.data(), &error)) {
        engine::Log::Warning("chat.pull.history: reply is not a GetChatLogResp: " + error);
        return;
    }
    std::vector<MsgPtr> list;
    for (const social_sdk_ws::MsgData& item : resp.items()) {
        // The try sits inside the loop so that an item that throws costs only itself. The list is
        // published afterwards even when it is empty.
        try {
            if (MsgPtr m = ParseToSaveChatMsg(item)) list.push_back(std::move(m));
        } catch (const std::exception& e) {
            engine::Log::Warning("chat.pull.history: item " + item.clientmsgid() + " skipped: " + e.what());
        }
    }
    Listener->OnRecvHistory.Invoke(list);
}

}  // namespace Com::Vantor::SocialSdk
