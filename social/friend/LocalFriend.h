#pragma once
// The friend store's records: friends and received friend applications, ids only (profiles
// live in the user store).
#include <cstdint>
#include <string>

#include "engine/base/Reflection.h"

namespace Com::Vantor::SocialSdk {

struct LocalFriend {
    std::string FriendUserID;
    friend bool operator==(const LocalFriend&, const LocalFriend&) = default;
};

struct LocalFriendRequest {
    static constexpr int32_t UnhandledApplication = 0;
    static constexpr int32_t AcceptApplication = 1;
    static constexpr int32_t RejectApplication = -1;

    std::string FromUserID;
    int32_t HandleResult = UnhandledApplication;
    friend bool operator==(const LocalFriendRequest&, const LocalFriendRequest&) = default;
};

ENGINE_REFLECT(LocalFriend, ENGINE_PROP(FriendUserID).PrimaryKey())
ENGINE_REFLECT(LocalFriendRequest, ENGINE_PROP(FromUserID).PrimaryKey(), ENGINE_PROP(HandleResult))

}  // namespace Com::Vantor::SocialSdk
