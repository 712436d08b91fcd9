#pragma once
// The one entry of delivered social frames: owns the services' handlers and the dispatcher and
// routes each frame by topic. Main thread.
#include <cstdint>
#include <memory>

#include "foundation/kit/Singleton.h"
#include "social/controller/SocialSdkMsgDispatcher.h"
#include "social/chat/ChatHandler.h"
#include "social/chat/ChatIntegration.h"
#include "social/chat/ChatNotify.h"
#include "social/conversation/ConversationHandler.h"
#include "social/group/Group.h"
#include "social/handlers/PushHandler.h"
#include "social/translate/TranslateHandler.h"

namespace Com::Vantor::SocialSdk {

class SocialController : public Singleton<SocialController> {
public:
    std::shared_ptr<Group> group;
    std::shared_ptr<ChatHandler> ChatHandler_;
    std::shared_ptr<ChatNotify> ChatNotify_;
    std::shared_ptr<ConversationHandler> ConvHandler;
    std::shared_ptr<ChatIntegration> Integration;
    std::shared_ptr<TranslateHandler> Translate;
    std::shared_ptr<SocialSdkMsgDispatcher> SocialSdkMsgDispatcher_;
    // The user and friend services of the player context; set by the host's set-up.
    std::shared_ptr<UserMsgHandler> UserHandler;
    std::shared_ptr<FriendMsgHelper> FriendHandler;

    // Builds the handlers and a new dispatcher and subscribes the router to it, once. The first
    // time over an opened database, messages a previous run left sending become failed.
    void OnInit();

    static bool IsSocialTopicType(int32_t topic);
    static bool IsUserTopicType(int32_t topic);

    // The router (subscribed to OnReceiveMsg by OnInit). Each handler runs guarded: a failure is
    // logged with event and topic and the next handler still sees the frame.
    void OnReceiveMessage(const social_sdk_ws::GeneralMsgData& msg);
};

}  // namespace Com::Vantor::SocialSdk
