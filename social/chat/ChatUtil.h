#pragma once
// The two identifier rules of chat: conversation ids and client message ids.
#include <cstdint>
#include <string>

namespace Com::Vantor::SocialSdk {

class ChatUtil {
public:
    // "single_", "group_", "super_group_" or "notification_" by session type, then sourceId;
    // the empty text for any other type.
    static std::string GetConvIDBySessionType(const std::string& sourceId, int32_t sessionType);
    // sendId, "-", a new GUID (36 characters, lower case).
    static std::string GetClientMsgId(const std::string& sendId);
};

}  // namespace Com::Vantor::SocialSdk
