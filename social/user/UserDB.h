#pragma once
// The user store: one flat LocalUser row per user met through the social service (at most
// maxRow rows, the least recently updated evicted), the self user's row and the unlocked
// avatars. Every read and write goes to SocialSdk::Db. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "social/user/LocalUser.h"

namespace social_sdk_ws {
class UserInfo;
class FriendInfo;
class FriendRequest;
class GroupRequest;
class GroupMemberFullInfo;
class CmsUser;
}  // namespace social_sdk_ws

namespace Com::Vantor::SocialSdk {

class UserDB {
public:
    static constexpr int32_t maxRow = 2000;
    // A placeholder's lookup asks the service again once its last request is this old (real
    // seconds); one request per id at a time.
    static inline double PlaceholderRetrySeconds = 30.0;

    // The self record for the self id (none when absent), the stored row, or a new placeholder
    // "Player_<id>" (stored, its record requested).
    static std::optional<LocalUser> GetUserInfo(const std::string& userId);
    static std::optional<LocalUser> GetSelfUserInfo();
    static LocalUser UpdateSelfLocalUser(const social_sdk_ws::UserInfo& info);
    static void ModifyName(const std::string& name);
    static void ModifyAvatar(const std::string& avatar);
    static void ModifyAvf(const std::string& avf);
    static void ModifyBpTag(int64_t tag);

    // Single writes: stamp, write, publish, evict.
    static LocalUser UpdateUserInfo(const social_sdk_ws::UserInfo& info);
    static void UpdateUserInfo(const social_sdk_ws::FriendInfo& info);
    static void UpdateUserInfo(const social_sdk_ws::FriendRequest& request);
    static void UpdateUserInfos(const social_sdk_ws::GroupMemberFullInfo& member);
    static void UpdateUserInfos(const social_sdk_ws::GroupRequest& request);
    // Batch writes: stamp, write (one transaction), publish, evict.
    static void UpdateUserInfos(const std::vector<social_sdk_ws::CmsUser>& users);
    static void UpdateUserInfos(const std::vector<social_sdk_ws::FriendInfo>& infos);
    static void UpdateUserInfos(const std::vector<social_sdk_ws::FriendRequest>& requests);
    static void UpdateUserInfos(const std::vector<social_sdk_ws::GroupMemberFullInfo>& members);
    static void UpdateUserInfos(const std::vector<social_sdk_ws::GroupRequest>& requests);
    static std::vector<LocalUser> UpdateUserInfos(const std::vector<social_sdk_ws::UserInfo>& infos);

    static void UpdateLocalAvatar(const std::vector<std::string>& avatars);
    static void AddAvatars(const std::vector<std::string>& avatars);
    static std::vector<LocalUserAvatar> GetAllAvatars();
    static bool IsNewAvatar(const std::string& avatar);
    static void CloseNewAvatar(const std::string& avatar);
    static bool AvatarUnlock(const std::string& avatar);

    static LocalUser Transfer(const social_sdk_ws::UserInfo& info);
    // Forgets the outstanding placeholder requests (a new player, tests).
    static void ResetPendingRequests();

private:
    static LocalUser Merge(const social_sdk_ws::FriendRequest& request);
    static void UpdateUserDB(LocalUser user);
    static void UpdateUsersDB(std::vector<LocalUser> users);
    static void UserDataEviction();
    static void DoRequestNewUserInfo(const std::string& userId);
    static std::optional<LocalUser> ReadSelfLocalUser();
    static void WriteSelfLocalUser(const LocalUser& user);
};

}  // namespace Com::Vantor::SocialSdk
