#pragma once
// Local social rows turned into the models of the conversation, friend and application lists,
// with names and faces from the social information cache. Local data only; nothing is sent.
#include <utility>

#include "game/social/ApplicationPlayerViewModel.h"
#include "game/chat/ConversationViewModel.h"

namespace Com::Vantor::SocialSdk {
struct LocalConversation;
struct LocalFriend;
struct LocalFriendRequest;
struct LocalGroupMember;
struct LocalAdminGroupRequest;
}  // namespace Com::Vantor::SocialSdk
namespace social_sdk_ws {
class UserInfo;
}

class ConversationViewModels {
public:
    // Same-named fields copied, `SessionType` = the type; a one-to-one conversation takes the
    // peer's name, face and gender, a conversation of a joined group the group's name and face.
    static ConversationViewModel FromConversation(const Com::Vantor::SocialSdk::LocalConversation& conversation);
};

class FriendViewModels {
public:
    using UserPair = std::pair<Com::Vantor::SocialSdk::LocalUser, Core::Model::Social::LocalUserEx>;
    static UserPair UserOfFriend(const Com::Vantor::SocialSdk::LocalFriend& friendRow);
    static UserPair UserOfMember(const Com::Vantor::SocialSdk::LocalGroupMember& member);
    static UserPair UserOfInfo(const social_sdk_ws::UserInfo& info);
    static ApplicationPlayerViewModel FromFriendRequest(const Com::Vantor::SocialSdk::LocalFriendRequest& request);
    static ApplicationPlayerViewModel FromClanRequest(const Com::Vantor::SocialSdk::LocalAdminGroupRequest& request);
};
