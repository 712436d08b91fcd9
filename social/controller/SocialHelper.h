#pragma once
// Identity, clock and operation ids of every social request; reads the host's hooks anew on
// each use.
#include <cstdint>
#include <optional>
#include <string>

namespace social_sdk_ws {
class CommID;
}

namespace Com::Vantor::SocialSdk {

class SocialSdkLog {
public:
    // "[SocialSDK] " + text on the information log.
    static void LogTest(const std::string& text);
};

class SocialHelper {
public:
    static std::string UserId();
    // Server milliseconds plus a random 0 .. 2147483646, in decimal.
    static std::string NewOperationId();
    // Server seconds times 1000.
    static int64_t GetMillionSeconds();
    // OpUserID = FromUserID = UserId, OperationID fresh.
    static social_sdk_ws::CommID SelfCommId();
    static bool IsSelf(const std::string& userId);
};

}  // namespace Com::Vantor::SocialSdk
