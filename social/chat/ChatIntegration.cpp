/*
 * Builds outgoing chat messages and hands them to the ChatHandler. A send first stamps the message
 * with session, sender, time and a fresh client id, then sets the content type and the Content
 * string, which is JSON for mentions, quotes and cards and the caller's own string otherwise.
 * Nothing is returned: the outcome arrives later in ChatNotify, which finds the stored row by that
 * client id.
 */
#include "social/chat/ChatIntegration.h"

#include "engine/base/Base64.h"
#include "social/chat/ChatContent.h"
#include "social/chat/ChatDbUtil.h"
#include "social/chat/ChatHandler.h"
#include "social/chat/ChatUtil.h"
#include "social/controller/SocialHelper.h"
#include "social/group/GroupConvert.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/Constant.h"

namespace Com::Vantor::SocialSdk {

// RecvID and GroupID both get sourceId, so a later reader picks one by SessionType, as
// ChatNotify::GetSourceId does. SendID must be set before the client id, which is built from it.
void ChatIntegration::BasicSetupMsg(MsgStruct& m, const std::string& sourceId, int32_t sessionType) {
    m.SessionType = sessionType;
    m.RecvID = sourceId;
    m.GroupID = sourceId;
    m.CreateTime = m.SendTime = SocialHelper::GetMillionSeconds();
    m.Status = ChatConst::MsgStatusSending;
    m.SendID = SocialHelper::UserId();
    m.ClientMsgID = ChatUtil::GetClientMsgId(m.SendID);
    m.MsgFrom = ChatConst::UserMsgType;
    m.SenderPlatformID = 2;
}

std::shared_ptr<MsgStruct> ChatIntegration::CreateBasicMsgModel(int32_t contentType, const std::string& sourceId,
                                                                int32_t sessionType) {
    auto m = std::make_shared<MsgStruct>();
    BasicSetupMsg(*m, sourceId, sessionType);
    m->ContentType = contentType;
    return m;
}

// Content must hold the plain typed text on entry, and m is changed in place: sending the same
// mention or quote again would wrap its JSON as if it were text.
void ChatIntegration::SendNormalMessage(MsgStruct& m, const std::string& sourceId, int32_t sessionType) {
    BasicSetupMsg(m, sourceId, sessionType);
    if (m.AtElem && !m.AtElem->AtUserList.empty()) {
        m.ContentType = Constant::AtText;
        // The text moves into the element before Content is overwritten with the element's JSON;
        // in the other order the typed text would be lost.
        m.AtElem->Text = m.Content;
        m.AtElem->IsAtSelf = false;
        if (m.QuoteElem) m.AtElem->QuoteMessage = m.QuoteElem->QuoteMessage;
        m.Content = ChatContent::ToJson(*m.AtElem);
    } else if (m.QuoteElem) {
        m.ContentType = Constant::Quote;
        m.QuoteElem->Text = m.Content;
        m.Content = ChatContent::ToJson(*m.QuoteElem);
    } else {
        m.ContentType = Constant::Text;
    }
    chat->Send(m);
}

void ChatIntegration::SendOrderHelpMessage(MsgStruct& m, const std::string& sourceId, int32_t sessionType,
                                           const std::string& content) {
    BasicSetupMsg(m, sourceId, sessionType);
    m.Content = content;
    m.ContentType = Constant::OrderHelp;
    chat->Send(m);
}

void ChatIntegration::SendRevokeMsg(const std::string& revokeMsgId, const std::string& sourceId, int32_t sessionType) {
    auto m = CreateBasicMsgModel(Constant::Revoke, sourceId, sessionType);
    // The revoke is itself a message with its own client id; Content names the message to revoke,
    // and HandleMsgByContentType looks it up from there.
    m->Content = revokeMsgId;
    chat->Send(*m);
}

void ChatIntegration::SendShareBattleTeamMessage(const LocalGroup& localTeam, const std::string& sourceId,
                                                 int32_t sessionType) {
    auto m = CreateBasicMsgModel(Constant::Card, sourceId, sessionType);
    m->ChatCardElem = ChatCardHandler::CreateBattleTeamChatCard(localTeam);
    m->Content = ChatContent::ToJson(*m->ChatCardElem);
    chat->Send(*m);
}

void ChatIntegration::DeleteMsg(const std::string& clientMsgId) { ChatDbUtil::DeleteLocalChatLog(clientMsgId); }

std::shared_ptr<ChatCardElem> ChatCardHandler::CreateBattleTeamChatCard(const LocalGroup& localGroup) {
    auto card = std::make_shared<ChatCardElem>();
    card->ChatCardType = ChatCardType::BattleTeam;
    // Base64 needs no escaping inside a JSON string.
    card->Details = "{\"group\" : \"" + engine::Base64::Encode(GroupConvert::LocalToServerData(localGroup).SerializeAsString()) + "\"}";
    return card;
}

}  // namespace Com::Vantor::SocialSdk
