#pragma once
// The topics of the social sequence sync, by their kit names (values of the schema's TopicType).
#include <cstdint>

namespace Com::Vantor::SocialSdk::Topics {

inline constexpr int32_t TopicBootSync = 0;
inline constexpr int32_t TopicUser = 1;
inline constexpr int32_t TopicGroup = 2;
inline constexpr int32_t TopicChat = 3;
inline constexpr int32_t TopicGameplay = 7;
inline constexpr int32_t TopicFriend = 8;
inline constexpr int32_t TopicUserStatus = 9;
inline constexpr int32_t TopicConversation = 10;
inline constexpr int32_t TopicBot = 11;
inline constexpr int32_t TopicServer = 12;
inline constexpr int32_t TopicWorldChannel = 13;
inline constexpr int32_t TopicGroupMailBegin = 100;
inline constexpr int32_t TopicGroupMailEnd = 199;

}  // namespace Com::Vantor::SocialSdk::Topics
