#pragma once
// The social kit's three events. Publication is synchronous, in subscription order; a failing
// subscriber is logged (with event and topic) and the others still run.
#include "social/controller/GuardedEvent.h"
#include "social/controller/SocialEvents.h"

namespace social_sdk_ws {
class GeneralMsgData;
}

namespace Com::Vantor::SocialSdk {

class SocialSdkMsgDispatcher {
public:
    GuardedEvent<const social_sdk_ws::GeneralMsgData&> OnReceiveMsg;
    GuardedEvent<const EventUserInfoUpdate&> OnUserInfoUpdate;
    GuardedEvent<const EventCampModify&> OnCampModify;

    // Empties all three events.
    void Init();
    void PublishReceiveMsg(const social_sdk_ws::GeneralMsgData& msg) const;
    void PublishUserInfoUpdate(const EventUserInfoUpdate& e) const;
    void PublishCampModify(const EventCampModify& e) const;
};

}  // namespace Com::Vantor::SocialSdk
