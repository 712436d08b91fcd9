/*
 * Passes each call of the kit's users interface straight on to the static UserDB store and keeps
 * no state of its own. The two lookups turn the store's optional result into a plain record.
 */
#include "social/framework/DefaultSocialUsersImpl.h"

#include "social/user/UserDB.h"

using Com::Vantor::SocialSdk::UserDB;

DefaultSocialUsersImpl::LocalUser DefaultSocialUsersImpl::GetSelfUserInfo() {
    return UserDB::GetSelfUserInfo().value_or(LocalUser{});
}
// A user without a stored record comes back as a default LocalUser, so the return type alone does
// not tell a caller that the user is missing.
DefaultSocialUsersImpl::LocalUser DefaultSocialUsersImpl::GetUserInfo(const std::string& userId) {
    return UserDB::GetUserInfo(userId).value_or(LocalUser{});
}
DefaultSocialUsersImpl::LocalUser DefaultSocialUsersImpl::UpdateUserInfo(const social_sdk_ws::UserInfo& info) {
    return UserDB::UpdateUserInfo(info);
}
std::vector<DefaultSocialUsersImpl::LocalUser> DefaultSocialUsersImpl::UpdateUserInfos(
    const std::vector<social_sdk_ws::UserInfo>& infos) {
    return UserDB::UpdateUserInfos(infos);
}
void DefaultSocialUsersImpl::UpdateUserInfo(const social_sdk_ws::FriendInfo& info) { UserDB::UpdateUserInfo(info); }
void DefaultSocialUsersImpl::UpdateUserInfo(const social_sdk_ws::FriendRequest& request) { UserDB::UpdateUserInfo(request); }
void DefaultSocialUsersImpl::UpdateUserInfos(const std::vector<social_sdk_ws::FriendInfo>& infos) {
    UserDB::UpdateUserInfos(infos);
}
void DefaultSocialUsersImpl::UpdateUserInfos(const std::vector<social_sdk_ws::FriendRequest>& requests) {
    UserDB::UpdateUserInfos(requests);
}
void DefaultSocialUsersImpl::UpdateUserInfos(const std::vector<social_sdk_ws::GroupRequest>& requests) {
    UserDB::UpdateUserInfos(requests);
}
// This takes a single member despite the plural name; the argument type picks the overload here
// and in UserDB, so a new record type needs its own overload in both.
void DefaultSocialUsersImpl::UpdateUserInfos(const social_sdk_ws::GroupMemberFullInfo& member) {
    UserDB::UpdateUserInfos(member);
}
void DefaultSocialUsersImpl::UpdateUserInfos(const std::vector<social_sdk_ws::GroupMemberFullInfo>& members) {
    UserDB::UpdateUserInfos(members);
}
void DefaultSocialUsersImpl::UpdateUserInfos(const social_sdk_ws::GroupRequest& request) { UserDB::UpdateUserInfos(request); }
