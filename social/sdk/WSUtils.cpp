/*
 * Frames social requests as encoded Req messages and sends them over the host's websocket. The
 * Wrap overloads only build bytes, while Send also delivers them.
 */
#include "social/sdk/WSUtils.h"

#include "social/protocol/SocialProto.h"
#include "social/sdk/SocialSdk.h"
#include "social/sdk/WebsocketInterface.h"

namespace Com::Vantor::SocialSdk {

// Needs a websocket for its identifier, so it throws when none is set, unlike Send, which drops
// the request.
std::string WSUtils::Wrap(int32_t topicType, const std::string& eventName, const google::protobuf::MessageLite* message) {
    return Wrap(SocialSdk::Websocket().GetIdentifierConstForSendMsg(), topicType, eventName, message);
}

void WSUtils::Send(int32_t topicType, const std::string& eventName, const google::protobuf::MessageLite* message) {
    WebsocketInterface* ws = SocialSdk::WebsocketOrNull();
    if (!ws) {
        engine::Log::Warning("social request " + eventName + " dropped: no websocket");
        return;
    }
    // Takes the identifier from the pointer already checked, so the throwing accessor is not
    // involved.
    ws->SendMessage(Wrap(ws->GetIdentifierConstForSendMsg(), topicType, eventName, message));
}

std::string WSUtils::Wrap(int32_t identifier, int32_t topicType, const std::string& eventName,
                          const google::protobuf::MessageLite* message) {
    social_sdk_ws::Req req;
    req.set_identifier(identifier);
    social_sdk_ws::SendMsgReq* send = req.mutable_sendmsgreq();
    send->set_topic(social_sdk_ws::TopicType(topicType));
    send->set_event(eventName);
    // A null message leaves data unset, giving a request that carries just its topic and event.
    if (message) message->SerializeToString(send->mutable_data());
    return req.SerializeAsString();
}

}  // namespace Com::Vantor::SocialSdk
