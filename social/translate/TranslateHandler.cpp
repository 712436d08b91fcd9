/*
 * Requests translations of chat messages and collects the replies. Translate marks the message id
 * as pending and sends the request; the reply arrives later on the same event name, where
 * OnHandleChatTranslate stores the result, clears the mark and tells the listener. Request and
 * reply are matched by client message id alone.
 */
#include "social/translate/TranslateHandler.h"

#include "engine/base/Exceptions.h"
#include "engine/l10n/Localization.h"
#include "protocol/codec/MessageCodec.h"
#include "social/chat/MsgStruct.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/Constant.h"
#include "social/sdk/SocialSdk.h"
#include "social/sdk/TopicType.h"
#include "social/sdk/WSUtils.h"
#include "social/sdk/WebsocketInterface.h"

namespace Com::Vantor::SocialSdk {

const engine::HashSet<int32_t>& TranslateHandler::TextContentList() {
    // Built once, on the first call, and shared by later callers.
    static const engine::HashSet<int32_t> list = [] {
        engine::HashSet<int32_t> s;
        s.Add(Constant::Text);
        s.Add(Constant::AtText);
        s.Add(Constant::Quote);
        return s;
    }();
    return list;
}

TranslateHandler::TranslateHandler() {
    // The callback captures this, so the handler must stay alive and in place for as long as the
    // route can call it.
    RegisterEvent(EventNameConst::ChatTranslate, [this](const social_sdk_ws::GeneralMsgData& m) { OnHandleChatTranslate(m); });
}

bool TranslateHandler::IsTextContent(int32_t contentType) { return TextContentList().Contains(contentType); }

std::string TranslateHandler::GetTargetLanguage(const std::string& language) {
    return engine::Localization::GetTranslationCode(language);
}

void TranslateHandler::Translate(const std::shared_ptr<MsgStruct>& message, const std::string& text,
                                 const std::string& language) {
    // The message supplies just the id; the words to translate come from text. Neither collection
    // is consulted, so calling twice for one id sends two requests; callers can ask Translating or
    // TranslateByCache beforehand.
    if (!message) return;
    TranslatingList.Add(message->ClientMsgID);
    social_sdk_ws::TranslateMsg req;
    req.set_clientmsgid(message->ClientMsgID);
    req.set_text(text);
    req.set_targetlang(GetTargetLanguage(language));
    SocialSdk::Websocket().SendMessage(WSUtils::Wrap(Topics::TopicChat, EventNameConst::ChatTranslate, &req));
}

std::pair<bool, std::shared_ptr<SocialTranslateData>> TranslateHandler::TranslateByCache(const std::string& clientMsgId) const {
    const auto* found = TranslatedDict.Find(clientMsgId);
    if (!found) return {false, nullptr};
    return {true, *found};
}

bool TranslateHandler::Translating(const std::string& clientMsgId) const { return TranslatingList.Contains(clientMsgId); }

// Files the data under the id inside its own TranslateMsg, replacing an earlier entry. The pending
// set is left alone and no listener is called.
void TranslateHandler::SaveTranslatedData(const std::shared_ptr<SocialTranslateData>& data) {
    if (!data || !data->TranslateMsg) return;
    TranslatedDict.Set(data->TranslateMsg->clientmsgid(), data);
}

void TranslateHandler::OnHandleChatTranslate(const social_sdk_ws::GeneralMsgData& msg) {
    if (msg.data().empty()) return;
    auto reply = std::make_shared<social_sdk_ws::TranslateMsg>();
    std::string error;
    // Parsing comes before any change of state, so a malformed reply throws with both collections
    // untouched.
    if (!protocol::ParseLenient(*reply, msg.data(), &error))
        throw engine::FormatException("chat.msg.translate: not a TranslateMsg: " + error);
    auto data = std::make_shared<SocialTranslateData>();
    data->Displayable = true;
    data->TranslateMsg = reply;
    // Stored and unmarked before the listener runs: a callback asking about this id gets false
    // from Translating and the new data from TranslateByCache.
    TranslatedDict.Set(reply->clientmsgid(), data);
    TranslatingList.Remove(reply->clientmsgid());
    if (Listener && Listener->OnChatTranslateFinish) Listener->OnChatTranslateFinish(data);
}

}  // namespace Com::Vantor::SocialSdk
