/*
 * Hands each published record to the subscribers of its event through InvokeGuarded, along with a
 * function that builds the text naming the event. Init empties the lists, so it has to come before
 * the subscriptions that should last.
 */
#include "social/controller/SocialSdkMsgDispatcher.h"

#include "social/protocol/SocialProto.h"

namespace Com::Vantor::SocialSdk {

void SocialSdkMsgDispatcher::Init() {
    OnReceiveMsg.Clear();
    OnUserInfoUpdate.Clear();
    OnCampModify.Clear();
}

void SocialSdkMsgDispatcher::PublishReceiveMsg(const social_sdk_ws::GeneralMsgData& msg) const {
    // Capturing msg by reference is enough because publication is synchronous and the frame
    // outlives the call.
    OnReceiveMsg.InvokeGuarded(
        [&] { return "OnReceiveMsg, event " + msg.event() + ", topic " + std::to_string(msg.topic()); }, msg);
}

void SocialSdkMsgDispatcher::PublishUserInfoUpdate(const EventUserInfoUpdate& e) const {
    OnUserInfoUpdate.InvokeGuarded([] { return std::string("OnUserInfoUpdate"); }, e);
}

void SocialSdkMsgDispatcher::PublishCampModify(const EventCampModify& e) const {
    OnCampModify.InvokeGuarded([] { return std::string("OnCampModify"); }, e);
}

}  // namespace Com::Vantor::SocialSdk
