/*
 * Turns the service's user messages into LocalUser rows and sends them through two writers, one
 * for a single row and one for a batch, which stamp, store, announce and then evict. A lookup of
 * an unknown id stores a placeholder and sends a request; the next row written for that id clears
 * its pending mark. The self user's record takes a separate road that neither announces nor
 * evicts. Avatars are rows of their own, each with a flag that marks it as new.
 */
#include "social/user/UserDB.h"

#include <memory>
#include <unordered_map>

#include "engine/core/Time.h"
#include "social/controller/SocialController.h"
#include "social/controller/SocialEvents.h"
#include "social/controller/SocialHelper.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/DbInterface.h"
#include "social/sdk/SocialSdk.h"
#include "social/sdk/TopicType.h"
#include "social/sdk/UsersInterface.h"
#include "social/sdk/WSUtils.h"

namespace Com::Vantor::SocialSdk {

namespace {

// Real time of the last "user.info" request per placeholder id.
std::unordered_map<std::string, double>& PendingRequests() {
    // Kept in memory only. After a restart the map is empty, so a placeholder still stored with
    // UpdateTime 0 is requested again at its first lookup.
    static std::unordered_map<std::string, double> pending;
    return pending;
}

void Publish(EventUserInfoUpdate e) {
    auto& dispatcher = SocialController::Instance().SocialSdkMsgDispatcher_;
    if (dispatcher) dispatcher->PublishUserInfoUpdate(e);
}

int64_t Now() { return SocialSdk::GetServerTimestampFunc ? SocialSdk::GetServerTimestampFunc() : 0; }

void UserInfoEx(const social_sdk_ws::UserInfo& info) {
    if (UsersInterface* users = SocialSdk::UsersOrNull()) users->UpdateUserInfoEx(info);
}

}  // namespace

bool LocalUser::IsSelf() const { return SocialSdk::GetSelfUserIdFunc && UserID == SocialSdk::GetSelfUserIdFunc(); }

// An empty nickname shows the id instead: UserID "42" gives "Player_42", the same text GetUserInfo
// stores in a placeholder.
std::string LocalUser::DisplayName() const { return Nickname.empty() ? "Player_" + UserID : Nickname; }

LocalUser UserDB::Transfer(const social_sdk_ws::UserInfo& info) {
    LocalUser u;
    u.UserID = info.userid();
    u.Nickname = info.nickname();
    u.FaceURL = info.faceurl();
    u.Avf = info.avf();
    u.ClanID = info.clanid();
    u.Country = info.country();
    u.DisallowStrangerChat = info.disallowstrangerchat();
    u.Ex = info.ex();
    u.ExtInfo = info.extinfo();
    u.OnlineStatus = info.onlinestatus();
    u.Stealth = info.stealth();
    u.CustomStatus = info.customstatus();
    // regTime and lastLogin are unsigned on the wire and signed here: the name copy leaves them 0.
    if (UsersInterface* users = SocialSdk::UsersOrNull()) users->Transfer(info, u);
    return u;
}

// Three fields come from the request. The stored row, if there is one, is the base, so its other
// fields survive; starting from an empty row would wipe what earlier records supplied.
LocalUser UserDB::Merge(const social_sdk_ws::FriendRequest& request) {
    LocalUser u = SocialSdk::Db().Get<LocalUser>(request.fromuserid()).value_or(LocalUser{});
    u.UserID = request.fromuserid();
    u.Nickname = request.fromnickname();
    u.FaceURL = request.fromfaceurl();
    return u;
}

// The stamp goes on this method's own copy, so callers do not see it. The row is stored before it
// is published, so a subscriber that reads it gets the new data. Eviction runs last, with the new
// stamp in place, because it deletes by the oldest stamp.
void UserDB::UpdateUserDB(LocalUser user) {
    user.UpdateTime = Now();
    SocialSdk::Db().InsertOrReplace(user);
    PendingRequests().erase(user.UserID);
    Publish(EventUserInfoUpdate(user));
    UserDataEviction();
}

void UserDB::UpdateUsersDB(std::vector<LocalUser> users) {
    const int64_t now = Now();
    for (LocalUser& u : users) {
        u.UpdateTime = now;
        PendingRequests().erase(u.UserID);
    }
    // Written before it is announced, so subscribers read what they are told.
    auto list = std::make_shared<std::vector<LocalUser>>(std::move(users));
    SocialSdk::Db().InsertOrReplaceAll(*list);
    Publish(EventUserInfoUpdate(list));
    UserDataEviction();
}

void UserDB::UserDataEviction() {
    DbInterface& db = SocialSdk::Db();
    const int64_t n = db.Query<LocalUser>().Count();
    // Up to 2000 rows nothing happens. With 2003 rows, Take(3) deletes the three with the lowest
    // UpdateTime; placeholders stand at 0 and so go before rows stamped with a server time.
    if (n < maxRow + 1) return;
    db.DeleteAll(db.Query<LocalUser>().OrderBy("UpdateTime").Take(n - maxRow).ToList());
}

void UserDB::DoRequestNewUserInfo(const std::string& userId) {
    social_sdk_ws::GetUsersReq req;
    req.set_operationid(userId);
    req.set_content(userId);
    // Noted so that lookups within the next PlaceholderRetrySeconds send nothing; asking again
    // overwrites the time and restarts the wait.
    PendingRequests()[userId] = engine::Time::RealtimeSinceStartup();
    WSUtils::Send(Topics::TopicUser, "user.info", &req);
}

// Answers at once and does not wait for the service; the real record is announced later through
// the update event. With a retry time of 30 s and a request sent at 100.0, a lookup at 129.0 just
// returns the placeholder and one at 130.0 sends again.
std::optional<LocalUser> UserDB::GetUserInfo(const std::string& userId) {
    // Handled before the table lookup, so an absent self record gives none, and no placeholder or
    // request is made for the self id.
    if (userId == SocialHelper::UserId()) return ReadSelfLocalUser();
    DbInterface& db = SocialSdk::Db();
    if (auto stored = db.Get<LocalUser>(userId)) {
        // A placeholder whose answer never came is asked again once its request is old.
        if (stored->UpdateTime == 0) {
            auto& pending = PendingRequests();
            auto it = pending.find(userId);
            if (it == pending.end() || engine::Time::RealtimeSinceStartup() - it->second >= PlaceholderRetrySeconds)
                DoRequestNewUserInfo(userId);
        }
        return stored;
    }
    LocalUser placeholder;
    placeholder.UserID = userId;
    placeholder.Nickname = "Player_" + userId;
    db.InsertItem(placeholder);
    DoRequestNewUserInfo(userId);
    return placeholder;
}

std::optional<LocalUser> UserDB::ReadSelfLocalUser() {
    auto self = SocialSdk::Db().Get<SelfLocalUser>(SocialHelper::UserId());
    if (!self) return std::nullopt;
    return LocalUser(*self);
}

void UserDB::WriteSelfLocalUser(const LocalUser& user) {
    // The cast assigns the LocalUser part of a fresh SelfLocalUser, so the record is stored under
    // its own type, apart from the rows of other users.
    SelfLocalUser self;
    static_cast<LocalUser&>(self) = user;
    SocialSdk::Db().InsertOrReplace(self);
}

std::optional<LocalUser> UserDB::GetSelfUserInfo() { return ReadSelfLocalUser(); }

LocalUser UserDB::UpdateSelfLocalUser(const social_sdk_ws::UserInfo& info) {
    LocalUser u = Transfer(info);
    WriteSelfLocalUser(u);
    return u;
}

// Reads the record, changes one field and writes it back, as the three methods below do. Without a
// self record nothing is written, and no event is published.
void UserDB::ModifyName(const std::string& name) {
    if (auto self = ReadSelfLocalUser()) {
        self->Nickname = name;
        WriteSelfLocalUser(*self);
    }
}
void UserDB::ModifyAvatar(const std::string& avatar) {
    if (auto self = ReadSelfLocalUser()) {
        self->FaceURL = avatar;
        WriteSelfLocalUser(*self);
    }
}
void UserDB::ModifyAvf(const std::string& avf) {
    if (auto self = ReadSelfLocalUser()) {
        self->Avf = avf;
        WriteSelfLocalUser(*self);
    }
}
void UserDB::ModifyBpTag(int64_t tag) {
    if (auto self = ReadSelfLocalUser()) {
        self->BpTag = tag;
        WriteSelfLocalUser(*self);
    }
}

LocalUser UserDB::UpdateUserInfo(const social_sdk_ws::UserInfo& info) {
    LocalUser u = Transfer(info);
    UpdateUserDB(u);
    // UpdateUserDB stamped its own copy, so the returned record is stamped here; this second clock
    // reading can be later than the stored one.
    u.UpdateTime = Now();
    return u;
}

void UserDB::UpdateUserInfo(const social_sdk_ws::FriendInfo& info) { UpdateUserDB(Transfer(info.frienduser())); }

void UserDB::UpdateUserInfo(const social_sdk_ws::FriendRequest& request) { UpdateUserDB(Merge(request)); }

void UserDB::UpdateUserInfos(const social_sdk_ws::GroupMemberFullInfo& member) {
    UpdateUserDB(Transfer(member.userinfo()));
    UserInfoEx(member.userinfo());
}

void UserDB::UpdateUserInfos(const social_sdk_ws::GroupRequest& request) { UpdateUserDB(Transfer(request.userinfo())); }

void UserDB::UpdateUserInfos(const std::vector<social_sdk_ws::CmsUser>& users) {
    std::vector<LocalUser> list;
    list.reserve(users.size());
    for (const auto& u : users) list.push_back(Transfer(u.user()));
    UpdateUsersDB(std::move(list));
}

void UserDB::UpdateUserInfos(const std::vector<social_sdk_ws::FriendInfo>& infos) {
    std::vector<LocalUser> list;
    list.reserve(infos.size());
    for (const auto& f : infos) list.push_back(Transfer(f.frienduser()));
    UpdateUsersDB(std::move(list));
}

void UserDB::UpdateUserInfos(const std::vector<social_sdk_ws::FriendRequest>& requests) {
    std::vector<LocalUser> list;
    list.reserve(requests.size());
    for (const auto& r : requests) list.push_back(Merge(r));
    UpdateUsersDB(std::move(list));
}

void UserDB::UpdateUserInfos(const std::vector<social_sdk_ws::GroupMemberFullInfo>& members) {
    std::vector<LocalUser> list;
    list.reserve(members.size());
    for (const auto& m : members) list.push_back(Transfer(m.userinfo()));
    UpdateUsersDB(std::move(list));
    for (const auto& m : members) UserInfoEx(m.userinfo());
}

void UserDB::UpdateUserInfos(const std::vector<social_sdk_ws::GroupRequest>& requests) {
    std::vector<LocalUser> list;
    list.reserve(requests.size());
    for (const auto& r : requests) list.push_back(Transfer(r.userinfo()));
    UpdateUsersDB(std::move(list));
}

std::vector<LocalUser> UserDB::UpdateUserInfos(const std::vector<social_sdk_ws::UserInfo>& infos) {
    std::vector<LocalUser> list;
    list.reserve(infos.size());
    for (const auto& i : infos) list.push_back(Transfer(i));
    // Passed as a copy, as the list is still needed for the return value; the stamps set inside do
    // not reach it and are set again below.
    UpdateUsersDB(list);
    const int64_t now = Now();
    for (LocalUser& u : list) u.UpdateTime = now;
    return list;
}

// An id stored before keeps its flag and a first-time id starts as not new: with A stored as new,
// the input [A, B, A] gives A new and B not new.
void UserDB::UpdateLocalAvatar(const std::vector<std::string>& avatars) {
    DbInterface& db = SocialSdk::Db();
    std::unordered_map<std::string, LocalUserAvatar> stored;
    for (auto& a : db.Query<LocalUserAvatar>().ToList()) stored.emplace(a.Avatar, a);
    std::vector<LocalUserAvatar> list;
    std::unordered_map<std::string, bool> seen;
    for (const std::string& id : avatars) {
        if (!seen.emplace(id, true).second) continue;  // an id listed twice is kept once
        auto it = stored.find(id);
        list.push_back(it != stored.end() ? it->second : LocalUserAvatar{id, false});
    }
    db.ReplaceAll(list);
}

// Ids already stored are left out, so a repeated push cannot mark a seen avatar as new again; the
// others enter with the flag up.
void UserDB::AddAvatars(const std::vector<std::string>& avatars) {
    DbInterface& db = SocialSdk::Db();
    std::vector<LocalUserAvatar> added;
    for (const std::string& id : avatars)
        if (!db.Get<LocalUserAvatar>(id)) added.push_back({id, true});
    db.InsertOrReplaceAll(added);
}

std::vector<LocalUserAvatar> UserDB::GetAllAvatars() { return SocialSdk::Db().Query<LocalUserAvatar>().ToList(); }

bool UserDB::IsNewAvatar(const std::string& avatar) {
    auto a = SocialSdk::Db().Get<LocalUserAvatar>(avatar);
    return a && a->IsNew;
}

void UserDB::CloseNewAvatar(const std::string& avatar) { SocialSdk::Db().InsertOrReplace(LocalUserAvatar{avatar, false}); }

bool UserDB::AvatarUnlock(const std::string& avatar) { return SocialSdk::Db().Get<LocalUserAvatar>(avatar).has_value(); }

void UserDB::ResetPendingRequests() { PendingRequests().clear(); }

}  // namespace Com::Vantor::SocialSdk
