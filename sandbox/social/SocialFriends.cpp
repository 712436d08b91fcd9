/*
 * Keeps accounts in memory and plays the friend and profile side of the service on them. The
 * constructor registers the handlers, and each one runs under mutex_, parses its request, changes
 * the accounts involved and then reports back. There are two ways out: Tip sends numbered
 * notifications about a change, while Reply sends the unnumbered answer to a request and can be
 * told to lose it. Accounts come into being the first time Of is asked for them, so setup calls
 * and requests may name users in any order.
 */
#include "sandbox/social/SocialFriends.h"

namespace sandbox {

namespace sw = social_sdk_ws;

namespace {
constexpr int32_t kTopicUser = 1;
constexpr int32_t kTopicFriend = 8;
constexpr int32_t kTopicUserStatus = 9;

template <class T>
void RepeatFirst(google::protobuf::RepeatedPtrField<T>* list) {
    // The list holds its messages by pointer, so the reference to the first entry stays good while
    // Add makes room for the copy. An empty list is left alone because it has no entry 0.
    if (!list->empty()) *list->Add() = list->Get(0);
}
}  // namespace

// Registration comes last, when the other members are already initialised, because the handlers
// use them through this. The object must outlive the server's use of those handlers.
SocialFriends::SocialFriends(SocialServer& server) : server_(server) { Register(); }

// An empty user id marks an account that was just created; it then gets a default name, such as
// "Player7" for user 7. Callers keep the returned reference while asking for further accounts,
// which works because a std::map does not move its elements on insertion.
SocialFriends::Account& SocialFriends::Of(const std::string& user) {
    Account& a = accounts_[user];
    if (a.info.userid().empty()) {
        a.info.set_userid(user);
        a.info.set_nickname("Player" + user);
    }
    return a;
}

void SocialFriends::AddUser(const std::string& id, const std::string& nickname) {
    std::lock_guard lock(mutex_);
    Of(id).info.set_nickname(nickname);
}

// Friendship is stored on both sides, and code that changes it has to update both sets. The friend
// limit is not applied here, so setup can go past it.
void SocialFriends::MakeFriends(const std::string& a, const std::string& b) {
    std::lock_guard lock(mutex_);
    Of(a).friends.insert(b);
    Of(b).friends.insert(a);
}

void SocialFriends::Watch(const std::string& user, const std::string& watched, int32_t onlineStatus) {
    std::lock_guard lock(mutex_);
    Of(user).watch[watched] = onlineStatus;
}

void SocialFriends::AddAvatar(const std::string& user, const std::string& avatar) {
    std::lock_guard lock(mutex_);
    Of(user).avatars.push_back(avatar);
}

// Returns a copy taken under the lock and uses find, so asking about an unknown user does not
// create an account.
std::set<std::string> SocialFriends::FriendsOf(const std::string& user) const {
    std::lock_guard lock(mutex_);
    auto it = accounts_.find(user);
    return it == accounts_.end() ? std::set<std::string>{} : it->second.friends;
}

std::map<std::string, int32_t> SocialFriends::ApplicationsOf(const std::string& user) const {
    std::lock_guard lock(mutex_);
    auto it = accounts_.find(user);
    return it == accounts_.end() ? std::map<std::string, int32_t>{} : it->second.applications;
}

sw::FriendInfo SocialFriends::FriendInfoOf(const std::string& owner, const std::string& id) {
    sw::FriendInfo f;
    f.set_owneruserid(owner);
    *f.mutable_frienduser() = Of(id).info;
    return f;
}

// The nickname and picture are read from the applicant's account at the time of the call, so a
// later sync shows a changed name for an old application.
sw::FriendRequest SocialFriends::RequestOf(const std::string& from, const std::string& to, int32_t result) {
    sw::FriendRequest r;
    r.set_fromuserid(from);
    r.set_fromnickname(Of(from).info.nickname());
    r.set_fromfaceurl(Of(from).info.faceurl());
    r.set_touserid(to);
    r.set_handleresult(result);
    return r;
}

// The detail is serialized into the bytes field of a TipsComm, and the tip type tells the client
// how to read it. Tips bypass the lost reply counter.
void SocialFriends::Tip(const std::string& user, int32_t type, const google::protobuf::MessageLite& detail) {
    sw::TipsComm tips;
    tips.set_tipstype(type);
    detail.SerializeToString(tips.mutable_detail());
    server_.Push(user, kTopicFriend, "friend.notification", tips.SerializeAsString());
}

void SocialFriends::Reply(const std::string& user, int32_t topic, const std::string& event, const std::string& data,
                          int32_t errCode) {
    // Error answers use up the counter as well as successful ones. The change behind a lost reply
    // has already been made, so a client that tries again meets the new state.
    if (loseReplies_ > 0) {
        --loseReplies_;
        return;
    }
    server_.PushUnsequenced(user, topic, event, data, errCode);
}

// Pushes three syncs in a fixed order: the user's own profile, then friends and applications, then
// watched users. Empty lists are pushed too.
void SocialFriends::LoginSyncs(const std::string& user) {
    std::lock_guard lock(mutex_);
    Account& a = Of(user);
    sw::SyncUserInfoResp self;
    *self.mutable_userinfo() = a.info;
    for (const auto& av : a.avatars) self.add_avatarlist(av);
    server_.Push(user, kTopicUser, "topic.user.sync", self.SerializeAsString());
    sw::SyncFriendResp friends;
    for (const auto& f : a.friends) *friends.add_friendinfolist() = FriendInfoOf(user, f);
    // Answered applications are listed along with pending ones, each with its result.
    for (const auto& [from, result] : a.applications) *friends.add_friendpmanagerequestlist() = RequestOf(from, user, result);
    if (repeatIds_) {
        RepeatFirst(friends.mutable_friendinfolist());
        RepeatFirst(friends.mutable_friendpmanagerequestlist());
    }
    server_.Push(user, kTopicFriend, "topic.friend.sync", friends.SerializeAsString());
    sw::SyncUserStatusResp status;
    for (const auto& [id, online] : a.watch) {
        auto* w = status.add_userwatchlist();
        w->set_userid(id);
        w->set_onlinestatus(online);
    }
    server_.Push(user, kTopicUserStatus, "user.status.boot.sync", status.SerializeAsString());
}

void SocialFriends::Register() {
    using Send = sw::SendMsgReq;
    // Wraps each handler so that it runs with mutex_ held. The mutex is recursive, so a handler
    // may also call the locking public methods.
    auto route = [this](const char* event, const google::protobuf::Message* prototype, auto body) {
        server_.RegisterEvent(event, prototype, [this, body](SocialServer&, const std::string& user, const Send& send) {
            std::lock_guard lock(mutex_);
            body(user, send);
        });
    };
    static const sw::AddFriendReq add;
    route("friend.add", &add, [this](const std::string& user, const Send& send) {
        sw::AddFriendReq req;
        req.ParseFromString(send.data());
        const std::string to = req.commid().touserid();
        // Refuses an empty target, the user itself and an existing friend. The limits come next,
        // the user's own first, and compare with >=: at the default limit of 100 a user with 100
        // friends is turned away.
        if (to.empty() || to == user || Of(user).friends.count(to)) return Reply(user, kTopicFriend, "friend.add", {}, kRefused);
        if (Of(user).friends.size() >= friendLimit_) return Reply(user, kTopicFriend, "friend.add", {}, kMyFriendReachLimit);
        if (Of(to).friends.size() >= friendLimit_) return Reply(user, kTopicFriend, "friend.add", {}, kOtherFriendReachLimit);
        // Zero means pending. Applying again puts an answered application back to pending, so it
        // can be answered once more.
        Of(to).applications[user] = 0;
        sw::FriendApplicationTips tip;
        *tip.mutable_fromtouser() = RequestOf(user, to, 0);
        Tip(to, 1203, tip);
        Reply(user, kTopicFriend, "friend.add", {});
    });
    static const sw::AddFriendResponseReq respond;
    route("friend.response", &respond, [this](const std::string& user, const Send& send) {
        sw::AddFriendResponseReq req;
        req.ParseFromString(send.data());
        const std::string from = req.commid().touserid();
        auto& apps = Of(user).applications;
        auto it = apps.find(from);
        // Only a pending application can be answered, with 1 to accept or -1 to decline; a second
        // answer to the same one is refused.
        if (it == apps.end() || it->second != 0 || (req.handleresult() != 1 && req.handleresult() != -1))
            return Reply(user, kTopicFriend, "friend.response", {}, kRefused);
        if (req.handleresult() == 1 && Of(user).friends.size() >= friendLimit_)
            return Reply(user, kTopicFriend, "friend.response", {}, kMyFriendReachLimit);
        it->second = req.handleresult();
        sw::FriendApplicationResultTips result;
        result.set_fromuserid(user);
        result.set_touserid(from);
        result.set_handleresult(req.handleresult());
        // Both sides hear the result, 1201 for accepted and 1202 for declined. On acceptance each
        // of them also gets a 1204 that shows the other person as the new friend.
        Tip(user, req.handleresult() == 1 ? 1201 : 1202, result);
        Tip(from, req.handleresult() == 1 ? 1201 : 1202, result);
        if (req.handleresult() == 1) {
            Of(user).friends.insert(from);
            Of(from).friends.insert(user);
            sw::FriendAddedTips added;
            *added.mutable_friend_() = FriendInfoOf(user, from);
            Tip(user, 1204, added);
            *added.mutable_friend_() = FriendInfoOf(from, user);
            Tip(from, 1204, added);
        }
        Reply(user, kTopicFriend, "friend.response", {});
    });
    static const sw::DeleteFriendReq del;
    route("friend.delete", &del, [this](const std::string& user, const Send& send) {
        sw::DeleteFriendReq req;
        req.ParseFromString(send.data());
        const std::string other = req.commid().touserid();
        if (!Of(user).friends.count(other)) return Reply(user, kTopicFriend, "friend.delete", {}, kRefused);
        // Both sides are cleared, so either of the two can apply again without being refused as an
        // existing friend.
        Of(user).friends.erase(other);
        Of(other).friends.erase(user);
        sw::FriendDeletedTips tip;
        tip.set_opuserid(user);
        tip.set_targetuserid(other);
        Tip(user, 1205, tip);
        Tip(other, 1205, tip);
    });
    route("friend.response.all", nullptr, [this](const std::string& user, const Send& send) {
        sw::AddFriendResponseAllReq req;
        req.ParseFromString(send.data());
        if (req.handleresult() != 1 && req.handleresult() != -1) return;
        sw::MultiFriendApplicationResultTips tip;
        tip.set_fromuserid(user);
        tip.set_handleresult(req.handleresult());
        for (auto& [from, result] : Of(user).applications) {
            // Applications answered earlier keep their result and stay out of the tip. With
            // results 0, -1 and 0, accepting all changes and lists the first and third.
            if (result != 0) continue;
            result = req.handleresult();
            tip.add_touseridlist(from);
            if (req.handleresult() == 1) {
                Of(user).friends.insert(from);
                Of(from).friends.insert(user);
            }
        }
        Tip(user, 1215, tip);
    });
    // One body serves both events and tells them apart by the event name. A recommendation lists
    // everyone except the user and existing friends. A search takes an exact id or part of a
    // nickname, so "Player1" also finds "Player10"; the check for empty content is there because
    // an empty string is found in every nickname.
    auto users = [this](const std::string& user, const Send& send) {
        sw::GetUsersReq req;
        req.ParseFromString(send.data());
        sw::GetUsersResp resp;
        for (const auto& [id, a] : accounts_) {
            const bool recommend = send.event() == "user.recommend";
            if (recommend ? (id != user && !Of(user).friends.count(id))
                          : (id == req.content() || (!req.content().empty() && a.info.nickname().find(req.content()) != std::string::npos)))
                *resp.add_userlist()->mutable_user() = a.info;
        }
        Reply(user, send.topic(), send.event(), resp.SerializeAsString());
    };
    route("user.info", nullptr, users);
    route("user.recommend", nullptr, users);
    route("user.nickname.change", nullptr, [this](const std::string& user, const Send& send) {
        sw::NicknameChangeReq req;
        req.ParseFromString(send.data());
        // The name is stored first, and the reply then carries the whole profile as it stands
        // after the change.
        Of(user).info.set_nickname(req.nickname());
        sw::UserInfoUpdateResp resp;
        *resp.mutable_userinfo() = Of(user).info;
        Reply(user, kTopicUser, send.event(), resp.SerializeAsString());
    });
    route("user.avatar.change", nullptr, [this](const std::string& user, const Send& send) {
        sw::AvatarChangeReq req;
        req.ParseFromString(send.data());
        Of(user).info.set_faceurl(req.avatarid());
        sw::UserInfoUpdateResp resp;
        *resp.mutable_userinfo() = Of(user).info;
        Reply(user, kTopicUser, send.event(), resp.SerializeAsString());
    });
}

}  // namespace sandbox
