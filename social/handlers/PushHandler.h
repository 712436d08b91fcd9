#pragma once
// A social service's table of push routes: a delivered frame whose event is in the table is
// handed to its entry (exact, case-sensitive match); any other is ignored.
#include <functional>
#include <string>

#include "engine/base/Dictionary.h"

namespace social_sdk_ws {
class GeneralMsgData;
}

namespace Com::Vantor::SocialSdk {

class PushHandler {
public:
    using Route = std::function<void(const social_sdk_ws::GeneralMsgData&)>;

    virtual ~PushHandler() = default;

    // Sets or replaces the route of one event.
    void RegisterEvent(const std::string& eventName, Route route) { events_.Set(eventName, std::move(route)); }
    bool Knows(const std::string& eventName) const { return events_.ContainsKey(eventName); }
    size_t EventCount() const { return size_t(events_.Count()); }

    // True when the frame's event had a route.
    bool DoHandlePushMessage(const social_sdk_ws::GeneralMsgData& msg);

private:
    engine::Dictionary<std::string, Route> events_;
};

// The user service's push table: the 13 events of the user topic, each decoding the frame's
// data and calling the User or UserState service of the current player context.
class UserMsgHandler : public PushHandler {
public:
    UserMsgHandler();
    bool HandlePushMsg(const social_sdk_ws::GeneralMsgData& msg) { return DoHandlePushMessage(msg); }
};
// The friend service's router: its six events, handed to the Friend service of the current
// player context; dropped when none is registered.
class FriendMsgHelper : public PushHandler {
public:
    FriendMsgHelper();
    bool HandlePushMsg(const social_sdk_ws::GeneralMsgData& msg) { return DoHandlePushMessage(msg); }
};

}  // namespace Com::Vantor::SocialSdk
