/*
 * Connects the social service's user routes to the local user store. UserMsgHandler registers the
 * routes and, except for two settings routes that ignore their frames, decodes each push and
 * passes it to the User or UserState service. User's query and modify methods only send requests;
 * the answers come back later through its handlers, which write to UserDB before notifying the
 * dispatcher or a listener. User also follows avatar configuration updates from construction until
 * Dispose.
 */
#include "social/user/User.h"

#include "engine/core/Log.h"
#include "foundation/contexts/Context.h"
#include "social/controller/SocialController.h"
#include "social/controller/SocialEvents.h"
#include "social/group/GroupDB.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/SocialParse.h"
#include "social/sdk/SocialSdk.h"
#include "social/sdk/TopicType.h"
#include "social/sdk/UsersInterface.h"
#include "social/sdk/WSUtils.h"
#include "social/user/UserDB.h"
#include "social/user/UserState.h"

namespace Com::Vantor::SocialSdk {

namespace sw = social_sdk_ws;

namespace {

// Used for both Add and Remove, so the two calls name the same object and method and the
// subscription can be found again.
engine::Delegate<void(const UserAvatarConfig&)> ConfigHandler(User* user, void (User::*fn)(const UserAvatarConfig&)) {
    return engine::Delegate<void(const UserAvatarConfig&)>(user, fn);
}

// Turns a member function taking a decoded message into a route callback. M is named explicitly at
// each registration, which also picks the right overload of OnReceiveUserInfos.
template <class M, class S>
PushHandler::Route To(void (S::*handler)(const M&)) {
    return [handler](const sw::GeneralMsgData& frame) {
        M msg = ParseSocial<M>(frame.data());
        // The service is looked up on every push, not captured at registration, so a replaced
        // service is picked up and a push arriving while there is none is dropped.
        if (auto service = Contexts::Context::Services<S>()) (service.get()->*handler)(msg);
    };
}

}  // namespace

UserMsgHandler::UserMsgHandler() {
    using E = UserWsEvents;
    RegisterEvent(E::UserUpdateInfo, To<sw::UserInfoUpdateResp, User>(&User::OnUserUpdate));
    RegisterEvent(E::UserStatusBootSync, To<sw::SyncUserStatusResp, UserState>(&UserState::OnBootSync));
    RegisterEvent(E::UserStatusNotification, To<sw::TipsComm, UserState>(&UserState::OnUserStatusNotification));
    RegisterEvent(E::TopicUserSync, To<sw::SyncUserInfoResp, User>(&User::OnUserBootSync));
    RegisterEvent(E::UserInfo, To<sw::GetUsersResp, User>(&User::OnReceiveUserInfos));
    RegisterEvent(E::UserInfoList, To<sw::UserInfoListQueryResp, User>(&User::OnReceiveUserInfos));
    RegisterEvent(E::UserInfoQuery, To<sw::UserInfoQueryResp, User>(&User::OnUserInfoQuery));
    // Nickname and avatar changes answer with the same message type as a general update, so all
    // three routes share OnUserUpdate.
    RegisterEvent(E::UserNicknameChange, To<sw::UserInfoUpdateResp, User>(&User::OnUserUpdate));
    RegisterEvent(E::UserAvatarAdd, To<sw::AvatarAddSync, User>(&User::OnAvatarAdd));
    RegisterEvent(E::UserAvatarChange, To<sw::UserInfoUpdateResp, User>(&User::OnUserUpdate));
    RegisterEvent(E::UserRecommend, To<sw::GetUsersResp, User>(&User::OnUserRecommend));
    // The settings routes are registered with empty callbacks: their frames are accepted without
    // being decoded.
    RegisterEvent(E::UserSettingSync, [](const sw::GeneralMsgData&) {});
    RegisterEvent(E::UserSettingChange, [](const sw::GeneralMsgData&) {});
}

User::User() { SocialSdk::OnAvatarConfigUpdate.Add(ConfigHandler(this, &User::OnEventConfigUpdate)); }

User::~User() { Dispose(); }

// May be called explicitly before destruction; the flag turns the destructor's second call into a
// no-op. Unsubscribing is essential, because the event is static and holds a delegate to this
// object.
void User::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    listener.reset();
    SocialSdk::OnAvatarConfigUpdate.Remove(ConfigHandler(this, &User::OnEventConfigUpdate));
}

// Creates the default on first use if no update has come in yet. A later update overwrites the
// stored configuration, so copy it if a stable value is needed.
const UserAvatarConfig& User::avatarConfig() {
    if (!avatarConfig_) avatarConfig_ = GetDefaultAvatarConfig();
    return *avatarConfig_;
}

UserAvatarConfig User::GetDefaultAvatarConfig() {
    UserAvatarConfig config;
    for (const char* id : {"5080130", "5010130", "5020130", "5030130", "5110130", "5130130", "5150130", "5160130",
                           "5170130", "5180130", "5190130"})
        config.avatar.push_back(std::string("local://") + id);
    return config;
}

void User::OnEventConfigUpdate(const UserAvatarConfig& config) { avatarConfig_ = config; }

void User::QueryUserInfo(const std::string& userId) {
    sw::UserInfoQueryReq req;
    req.set_userid(userId);
    WSUtils::Send(Topics::TopicUser, UserWsEvents::UserInfoQuery, &req);
}

void User::QueryUserInfoList(const std::vector<std::string>& userIds) {
    sw::UserInfoListQueryReq req;
    for (const auto& id : userIds) req.add_userids(id);
    WSUtils::Send(Topics::TopicUser, UserWsEvents::UserInfoList, &req);
}

// Changes nothing locally: the stored name follows when the reply reaches OnUserUpdate.
void User::ModifyUserName(const std::string& name) {
    sw::NicknameChangeReq req;
    req.set_nickname(name);
    WSUtils::Send(Topics::TopicUser, UserWsEvents::UserNicknameChange, &req);
}

void User::ModifyUserAvatar(const std::string& avatarId) {
    // An empty id, or the one already in the self record's FaceURL, sends nothing.
    if (avatarId.empty()) return;
    // Without a self record there is nothing to compare with: the request goes out.
    if (auto self = UserDB::GetSelfUserInfo(); self && self->FaceURL == avatarId) return;
    sw::AvatarChangeReq req;
    req.set_avatarid(avatarId);
    WSUtils::Send(Topics::TopicUser, UserWsEvents::UserAvatarChange, &req);
}

void User::CloseNewAvatar(const std::string& avatarId) {
    if (UserDB::IsNewAvatar(avatarId)) UserDB::CloseNewAvatar(avatarId);
}

void User::OnUserBootSync(const sw::SyncUserInfoResp& msg) {
    if (msg.has_userinfo()) UserDB::UpdateSelfLocalUser(msg.userinfo());
    else engine::Log::Warning("topic.user.sync rejected: userInfo absent; self record unchanged");
    // Runs even when userInfo is absent, since the avatar list is handled independently of the
    // self record.
    UserDB::UpdateLocalAvatar({msg.avatarlist().begin(), msg.avatarlist().end()});
}

void User::OnUserUpdate(const sw::UserInfoUpdateResp& msg) {
    if (!msg.has_userinfo()) {
        engine::Log::Error("OnUserUpdate: UserInfo is null");
        return;
    }
    // Stored first, so that the event carries the record returned by the store rather than the raw
    // message. With no dispatcher the record is still updated, just not announced.
    LocalUser self = UserDB::UpdateSelfLocalUser(msg.userinfo());
    if (auto& dispatcher = SocialController::Instance().SocialSdkMsgDispatcher_)
        dispatcher->PublishUserInfoUpdate(EventUserInfoUpdate(self));
}

void User::OnUserInfoQuery(const sw::UserInfoQueryResp& msg) {
    if (!msg.has_userinfo()) return;
    const sw::UserInfo& info = msg.userinfo();
    UserDB::UpdateUserInfo(info);
    // An optional host hook, skipped when no users interface is set.
    if (UsersInterface* users = SocialSdk::UsersOrNull()) users->UpdateUserInfoEx(info);
    // Both group calls are made for every reply, with null standing for a part the reply lacks.
    GroupDB::SaveGroupInfoCache(info.has_groupinfo() ? &info.groupinfo() : nullptr);
    GroupDB::SaveGroupMemberInfoCache(info.has_opuser() ? &info.opuser() : nullptr);
    // Last on purpose: the store and both group calls have finished by the time the listener runs.
    if (listener && listener->OnUserInfoQuery) listener->OnUserInfoQuery(info);
}

void User::OnReceiveUserInfos(const sw::GetUsersResp& msg) {
    if (msg.userlist_size() == 0) return;
    UserDB::UpdateUserInfos(std::vector<sw::CmsUser>(msg.userlist().begin(), msg.userlist().end()));
}

void User::OnReceiveUserInfos(const sw::UserInfoListQueryResp& msg) {
    for (const auto& info : msg.userinfos()) UserDB::UpdateUserInfo(info);
}

void User::OnUserRecommend(const sw::GetUsersResp& msg) {
    if (msg.userlist_size() == 0) return;
    // Copied into a vector once, to serve both the store and the listener.
    std::vector<sw::CmsUser> list(msg.userlist().begin(), msg.userlist().end());
    UserDB::UpdateUserInfos(list);
    if (listener && listener->OnUserRecommend) listener->OnUserRecommend(list);
}

void User::OnAvatarAdd(const sw::AvatarAddSync& msg) {
    UserDB::AddAvatars({msg.avatarlist().begin(), msg.avatarlist().end()});
    // Must follow AddAvatars, because the red dot is worked out from the stored avatars, not from
    // this message.
    RefreshAvatarRedDot();
}

void User::RefreshAvatarRedDot() {
    bool anyNew = false;
    for (const auto& a : UserDB::GetAllAvatars()) anyNew |= a.IsNew;
    // The count is a flag, not a total: three new avatars still send 1. With none new, or no
    // avatars at all, 0 is sent, so subscribers also hear when the dot should go out.
    SocialSdk::SendEventRedDot(SocialSdk::RedDotKey_AvatarUnlock, anyNew ? 1 : 0);
}

}  // namespace Com::Vantor::SocialSdk
