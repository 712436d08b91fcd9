#pragma once
// The conversation service: applies the service's conversation sync and change tips to the local
// table, sends the player's read, pin, receive-option and delete actions, recounts unread counts
// from the stored chat log (own messages left out) and raises the five chat red dots. Routes
// "topic.conversation.sync", "conversation.notification" and "conv.field.update". Main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "social/conversation/LocalConversation.h"
#include "social/handlers/PushHandler.h"

namespace social_sdk_ws {
class Conversation;
class GeneralMsgData;
}  // namespace social_sdk_ws

namespace Com::Vantor::SocialSdk {

class ConversationHandler : public PushHandler {
public:
    class ConvNotifyListener {
    public:
        engine::Event<const LocalConversation&> OnConvChanged;
        engine::Event<> OnConvSync;
    };

    std::shared_ptr<ConvNotifyListener> Listener = std::make_shared<ConvNotifyListener>();

    ConversationHandler();

    void MarkConversationRead(const std::string& convId);
    void MarkConversationPinned(const std::string& convId);
    void MarkConversationRecvMsgOpt(const std::string& convId, int32_t recvMsgOpt);
    void DeleteConversation(const std::string& convId, const std::string& sourceId, int32_t sessionType);

    static void InsertWorldChannel();
    static void CheckRedChat();
    static LocalConversation Transfer(const social_sdk_ws::Conversation& conversation);
    static social_sdk_ws::Conversation ToServerData(const LocalConversation& conversation);
    // UnreadCount := the conversation's stored messages from others later than UpdateUnreadCountTime.
    static void CalcConvUnreadCount(LocalConversation& conversation);

    // "conv.field.update" with the record, field type and operation id; "conv.delete".
    static void ModifyConv(const LocalConversation& conversation, int32_t fieldType, const std::string& operationId);
    static void DelConv(const std::string& convId);

private:
    void OnHandleConvSync(const social_sdk_ws::GeneralMsgData& msg);
    void OnHandleConvNotification(const social_sdk_ws::GeneralMsgData& msg);
};

}  // namespace Com::Vantor::SocialSdk
