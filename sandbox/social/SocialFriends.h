#pragma once
// The social sandbox's users and friends: profiles, avatars, watch lists, friendships and
// received applications per user, on top of SocialServer. Friend requests are judged for the
// connection's user (the server checks their CommID identity); each change is pushed as a
// numbered "friend.notification" tip to the users concerned. LoginSyncs pushes the user's
// "topic.user.sync", "topic.friend.sync" and "user.status.boot.sync". Thread-safe.
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "proto/social_proto_msg.pb.h"
#include "sandbox/social/SocialServer.h"

namespace sandbox {

class SocialFriends {
public:
    static constexpr int32_t kMyFriendReachLimit = 1013;
    static constexpr int32_t kOtherFriendReachLimit = 1014;
    static constexpr int32_t kRefused = 403;

    explicit SocialFriends(SocialServer& server);

    void AddUser(const std::string& id, const std::string& nickname);
    void MakeFriends(const std::string& a, const std::string& b);
    void Watch(const std::string& user, const std::string& watched, int32_t onlineStatus);
    void AddAvatar(const std::string& user, const std::string& avatar);
    void SetFriendLimit(size_t limit) { friendLimit_ = limit; }
    std::set<std::string> FriendsOf(const std::string& user) const;
    // Received applications: applicant -> result.
    std::map<std::string, int32_t> ApplicationsOf(const std::string& user) const;

    void LoginSyncs(const std::string& user);

    // Commands: sync lists name their first entry twice; the next `n` replies are lost.
    void RepeatIds(bool on) { repeatIds_ = on; }
    void LoseNextReplies(int n) { loseReplies_ = n; }

private:
    struct Account {
        social_sdk_ws::UserInfo info;
        std::set<std::string> friends;
        std::map<std::string, int32_t> applications;
        std::vector<std::string> avatars;
        std::map<std::string, int32_t> watch;
    };
    Account& Of(const std::string& user);
    social_sdk_ws::FriendInfo FriendInfoOf(const std::string& owner, const std::string& id);
    social_sdk_ws::FriendRequest RequestOf(const std::string& from, const std::string& to, int32_t result);
    void Tip(const std::string& user, int32_t type, const google::protobuf::MessageLite& detail);
    void Reply(const std::string& user, int32_t topic, const std::string& event, const std::string& data, int32_t errCode = 0);
    void Register();

    SocialServer& server_;
    mutable std::recursive_mutex mutex_;
    std::map<std::string, Account> accounts_;
    size_t friendLimit_ = 100;
    bool repeatIds_ = false;
    int loseReplies_ = 0;
};

}  // namespace sandbox
