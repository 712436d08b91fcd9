/*
 * Looks up a frame's event in the route table and runs its entry, returning false for unknown or
 * empty routes.
 */
#include "social/handlers/PushHandler.h"

#include "social/protocol/SocialProto.h"

namespace Com::Vantor::SocialSdk {

bool PushHandler::DoHandlePushMessage(const social_sdk_ws::GeneralMsgData& msg) {
    Route* route = events_.Find(msg.event());
    if (!route || !*route) return false;
    Route copy = *route;  // a route may replace itself
    copy(msg);
    return true;
}

}  // namespace Com::Vantor::SocialSdk
