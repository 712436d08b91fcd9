/*
 * Wires the social handlers to one dispatcher and sorts each delivered frame by topic into a
 * social or a user set of handlers. OnInit has to run before frames are published, because it
 * builds the handlers and subscribes OnReceiveMessage. The router then calls the handlers of the
 * matching set in a fixed order, each through Guarded. A frame whose topic is in neither set is
 * dropped without a log line.
 */
#include "social/controller/SocialController.h"

#include <exception>

#include "engine/core/Log.h"
#include "social/controller/SocialSdkMono.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/DbInterface.h"
#include "social/sdk/SocialSdk.h"
#include "social/sdk/TopicType.h"

namespace Com::Vantor::SocialSdk {

namespace {

// A null handler is skipped silently, so a frame that arrives before its handler exists is lost
// for that handler. Exceptions not derived from std::exception pass through to the caller.
template <class H, class F>
void Guarded(const char* name, const social_sdk_ws::GeneralMsgData& msg, H* handler, F&& call) {
    if (!handler) return;
    try {
        call(*handler);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(name) + " failed on event " + msg.event() + ", topic " +
                           std::to_string(msg.topic()) + ": " + e.what());
    }
}

}  // namespace

void SocialController::OnInit() {
    SocialSdkMono::Init();
    group = std::make_shared<Group>();
    ChatHandler_ = std::make_shared<ChatHandler>();
    ChatNotify_ = std::make_shared<ChatNotify>();
    ConvHandler = std::make_shared<ConversationHandler>();
    // Takes the raw pointer of the handler built above, so ChatHandler_ has to be made first; in
    // the other order this would pass null.
    Integration = std::make_shared<ChatIntegration>(ChatHandler_.get());
    Translate = std::make_shared<TranslateHandler>();
    // A handler the host has already set is kept; a default is made only where there is none.
    if (!UserHandler) UserHandler = std::make_shared<UserMsgHandler>();
    if (!FriendHandler) FriendHandler = std::make_shared<FriendMsgHelper>();
    if (DbInterface* db = SocialSdk::DbOrNull(); db && db->FirstTime("chat.interrupted.sends")) {
        // A failure here is logged and start-up goes on, otherwise the dispatcher below would not
        // be built and no frame would be routed.
        try {
            ChatHandler::FailInterruptedSends();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("chat: interrupted sends not marked: ") + e.what());
        }
    }
    SocialSdkMsgDispatcher_ = std::make_shared<SocialSdkMsgDispatcher>();
    SocialSdkMsgDispatcher_->Init();
    engine::Delegate<void(const social_sdk_ws::GeneralMsgData&)> router(this, &SocialController::OnReceiveMessage);
    // Remove before Add keeps the router subscribed once, so that a frame is not handled twice.
    SocialSdkMsgDispatcher_->OnReceiveMsg.Remove(router);
    SocialSdkMsgDispatcher_->OnReceiveMsg.Add(router);
}

bool SocialController::IsSocialTopicType(int32_t topic) {
    using namespace Topics;
    return topic == TopicChat || topic == TopicGroup || topic == TopicConversation || topic == TopicWorldChannel;
}

bool SocialController::IsUserTopicType(int32_t topic) {
    using namespace Topics;
    return topic == TopicUser || topic == TopicUserStatus || topic == TopicFriend || topic == TopicGameplay;
}

void SocialController::OnReceiveMessage(const social_sdk_ws::GeneralMsgData& msg) {
    int32_t topic = msg.topic();
    if (IsSocialTopicType(topic)) {
        Guarded("Group", msg, group.get(), [&](auto& h) { h.DoHandlePushMessage(msg); });
        Guarded("ChatNotify", msg, ChatNotify_.get(), [&](auto& h) { h.DoHandlePushMessage(msg); });
        Guarded("ConversationHandler", msg, ConvHandler.get(), [&](auto& h) { h.DoHandlePushMessage(msg); });
        Guarded("TranslateHandler", msg, Translate.get(), [&](auto& h) { h.DoHandlePushMessage(msg); });
    } else if (IsUserTopicType(topic)) {
        Guarded("UserMsgHandler", msg, UserHandler.get(), [&](auto& h) { h.HandlePushMsg(msg); });
        Guarded("FriendMsgHelper", msg, FriendHandler.get(), [&](auto& h) { h.HandlePushMsg(msg); });
    }
}

}  // namespace Com::Vantor::SocialSdk
