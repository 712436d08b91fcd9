#pragma once
// The user module: the user requests of the social service (look-ups, the self user's name and
// avatar), the handlers of the user topic's replies and pushes, the avatar configuration and
// the avatar red dot. UserMsgHandler routes each user-topic frame by its event.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/contexts/ServiceContainer.h"
#include "social/handlers/PushHandler.h"
#include "social/user/UserAvatarConfig.h"

namespace social_sdk_ws {
class UserInfo;
class CmsUser;
class SyncUserInfoResp;
class UserInfoQueryResp;
class GetUsersResp;
class UserInfoListQueryResp;
class UserInfoUpdateResp;
class AvatarAddSync;
}  // namespace social_sdk_ws

namespace Com::Vantor::SocialSdk {

struct UserWsEvents {
    static constexpr const char* UserUpdateInfo = "user.update.base";
    static constexpr const char* UserStatusBootSync = "user.status.boot.sync";
    static constexpr const char* UserStatusNotification = "user.status.notification";
    static constexpr const char* TopicUserSync = "topic.user.sync";
    static constexpr const char* UserInfo = "user.info";
    static constexpr const char* UserInfoList = "user.info.list";
    static constexpr const char* UserInfoQuery = "user.info.query";
    static constexpr const char* UserNicknameChange = "user.nickname.change";
    static constexpr const char* UserAvatarAdd = "game.avatar.add";
    static constexpr const char* UserAvatarChange = "user.avatar.change";
    static constexpr const char* UserRecommend = "user.recommend";
    static constexpr const char* UserSettingSync = "user.setting.sync";
    static constexpr const char* UserSettingChange = "user.setting.change";
};

class UserListener {
public:
    std::function<void(const social_sdk_ws::UserInfo&)> OnUserInfoQuery;
    std::function<void(const std::vector<social_sdk_ws::CmsUser>&)> OnUserRecommend;
};

class User : public Com::Vantor::Contexts::IDisposable {
public:
    User();
    ~User() override;
    void Dispose() override;

    // Null after Dispose.
    std::shared_ptr<UserListener> listener = std::make_shared<UserListener>();
    // The configuration the host supplied; the default one stored on the first read before that.
    const UserAvatarConfig& avatarConfig();
    std::shared_ptr<UserMsgHandler> Handler = std::make_shared<UserMsgHandler>();

    static UserAvatarConfig GetDefaultAvatarConfig();

    void QueryUserInfo(const std::string& userId);
    void QueryUserInfoList(const std::vector<std::string>& userIds);
    void ModifyUserName(const std::string& name);
    // Sends nothing for an empty id or the stored self record's avatar.
    void ModifyUserAvatar(const std::string& avatarId);
    void CloseNewAvatar(const std::string& avatarId);

    void OnUserBootSync(const social_sdk_ws::SyncUserInfoResp& msg);
    void OnUserInfoQuery(const social_sdk_ws::UserInfoQueryResp& msg);
    void OnReceiveUserInfos(const social_sdk_ws::GetUsersResp& msg);
    void OnReceiveUserInfos(const social_sdk_ws::UserInfoListQueryResp& msg);
    void OnUserUpdate(const social_sdk_ws::UserInfoUpdateResp& msg);
    void OnAvatarAdd(const social_sdk_ws::AvatarAddSync& msg);
    void OnUserRecommend(const social_sdk_ws::GetUsersResp& msg);

private:
    void OnEventConfigUpdate(const UserAvatarConfig& config);
    void RefreshAvatarRedDot();
    std::optional<UserAvatarConfig> avatarConfig_;
    bool disposed_ = false;
};

}  // namespace Com::Vantor::SocialSdk
