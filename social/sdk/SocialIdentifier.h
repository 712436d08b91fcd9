#pragma once
// Identifiers and routes of the social frame layer.
#include <cstdint>

namespace Com::Vantor::SocialSdk {

struct SocialIdentifier {
    static constexpr int32_t SendMsg = 1003;         // a request frame
    static constexpr int32_t ServerTimeSync = 1004;  // server time synchronisation
    static constexpr int32_t PushMsg = 2001;         // a push frame: the only one whose data is read
    static constexpr int32_t KickOut = 2002;         // kick-out notice
    static constexpr const char* TopicGetSeq = "topic.get.seq";
    static constexpr const char* TopicPullMsgList = "topic.upload";
};

}  // namespace Com::Vantor::SocialSdk
