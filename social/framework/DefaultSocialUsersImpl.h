#pragma once
// The host's users interface of the social kit: every call goes to the user store.
#include <string>
#include <vector>

#include "social/sdk/UsersInterface.h"

class DefaultSocialUsersImpl : public Com::Vantor::SocialSdk::UsersInterface {
public:
    using LocalUser = Com::Vantor::SocialSdk::LocalUser;
    // An empty record while no self record is stored.
    LocalUser GetSelfUserInfo() override;
    LocalUser GetUserInfo(const std::string& userId) override;
    LocalUser UpdateUserInfo(const social_sdk_ws::UserInfo& info) override;
    std::vector<LocalUser> UpdateUserInfos(const std::vector<social_sdk_ws::UserInfo>& infos) override;
    void UpdateUserInfo(const social_sdk_ws::FriendInfo& info) override;
    void UpdateUserInfo(const social_sdk_ws::FriendRequest& request) override;
    void UpdateUserInfos(const std::vector<social_sdk_ws::FriendInfo>& infos) override;
    void UpdateUserInfos(const std::vector<social_sdk_ws::FriendRequest>& requests) override;
    void UpdateUserInfos(const std::vector<social_sdk_ws::GroupRequest>& requests) override;
    void UpdateUserInfos(const social_sdk_ws::GroupMemberFullInfo& member) override;
    void UpdateUserInfos(const std::vector<social_sdk_ws::GroupMemberFullInfo>& members) override;
    void UpdateUserInfos(const social_sdk_ws::GroupRequest& request) override;
};
