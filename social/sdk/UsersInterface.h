#pragma once
// What the social kit needs of the host's user profiles and localised texts.
#include <string>
#include <vector>

#include "social/controller/SocialEvents.h"

namespace social_sdk_ws {
class UserInfo;
class FriendInfo;
class FriendRequest;
class GroupRequest;
class GroupMemberFullInfo;
}  // namespace social_sdk_ws

namespace Com::Vantor::SocialSdk {

struct MsgStruct;

class UsersInterface {
public:
    virtual ~UsersInterface() = default;
    virtual LocalUser GetSelfUserInfo() = 0;
    // Never none: an unseen user gets a placeholder and a refresh is asked for.
    virtual LocalUser GetUserInfo(const std::string& userId) = 0;
    virtual LocalUser UpdateUserInfo(const social_sdk_ws::UserInfo& info) = 0;
    virtual std::vector<LocalUser> UpdateUserInfos(const std::vector<social_sdk_ws::UserInfo>& infos) = 0;
    virtual void UpdateUserInfo(const social_sdk_ws::FriendInfo& info) = 0;
    virtual void UpdateUserInfo(const social_sdk_ws::FriendRequest& request) = 0;
    virtual void UpdateUserInfos(const std::vector<social_sdk_ws::FriendInfo>& infos) = 0;
    virtual void UpdateUserInfos(const std::vector<social_sdk_ws::FriendRequest>& requests) = 0;
    virtual void UpdateUserInfos(const std::vector<social_sdk_ws::GroupRequest>& requests) = 0;
    virtual void UpdateUserInfos(const social_sdk_ws::GroupMemberFullInfo& member) = 0;
    virtual void UpdateUserInfos(const std::vector<social_sdk_ws::GroupMemberFullInfo>& members) = 0;
    virtual void UpdateUserInfos(const social_sdk_ws::GroupRequest& request) = 0;
    virtual void UpdateUserInfoEx(const social_sdk_ws::UserInfo& /*info*/) {}
    virtual void Transfer(const social_sdk_ws::UserInfo& /*from*/, LocalUser& /*to*/) {}
};

class LocalizationInterface {
public:
    virtual ~LocalizationInterface() = default;
    virtual std::string Get(const std::string& key) = 0;
    virtual std::string Get(const std::string& key, const std::vector<std::string>& args) = 0;
    // The preview text of a chat message.
    virtual std::string GetContentText(const MsgStruct& msgStruct) = 0;
};

}  // namespace Com::Vantor::SocialSdk
