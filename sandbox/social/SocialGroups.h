#pragma once
// The social sandbox's groups: members with role levels, roles with permission masks,
// applications and invitations, on top of SocialServer. Every group action is checked against
// these tables for the connection's bound user (never against ids, roles or masks the request
// carries); a refusal is an error reply (errCode kRefused) with no tip and no change. Each
// change is pushed as a numbered "group.notification" tip to every member concerned. The six
// actions the game relays over its own connection come in through Relay. Thread-safe through
// its own lock.
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "proto/social_proto_msg.pb.h"
#include "sandbox/social/SocialServer.h"

namespace sandbox {

class SocialGroups {
public:
    static constexpr int32_t kRefused = 403;
    static constexpr int32_t kGroupGone = 355;
    static constexpr int32_t kSuccess = 1;

    struct Role {
        int32_t id = 0;
        std::string name;
        uint32_t mask = 0;
    };
    struct Group {
        social_sdk_ws::GroupInfo info;
        std::vector<std::pair<std::string, int32_t>> members;  // user, role level; join order
        std::map<int32_t, Role> roles;
        std::vector<social_sdk_ws::GroupRequest> applications;
        std::set<std::string> invited;
    };

    explicit SocialGroups(SocialServer& server);

    // A clan (anew) owned by `owner` with the roles 1 (mask 63), 50 (mask 3) and 99 (mask 0).
    void AddGroup(const std::string& groupId, const std::string& owner);
    void AddMember(const std::string& groupId, const std::string& user, int32_t role);
    void SetRole(const std::string& groupId, int32_t roleId, uint32_t mask, const std::string& name = {});
    void AddApplication(const std::string& groupId, const std::string& user);
    // The nickname the user's member and request records carry (default "n" + the user's id), so
    // that they name the user as the friends' records do.
    void SetNickname(const std::string& user, const std::string& nickname);
    // A copy of the group's state; an empty group when there is none.
    Group Get(const std::string& groupId) const;
    bool Exists(const std::string& groupId) const;

    // The group topic's full sync of the user, pushed as a numbered "topic.group.sync".
    void PushSync(const std::string& user);
    // A "social.group.*" request the game server relays for `user`: field 1 of the game request
    // holds the social request. Returns the game route's result: 1, 355 (no such group) or
    // kRefused.
    int32_t Relay(const std::string& user, const std::string& route, const std::string& gameRequest);

    size_t Refusals() const { return refusals_; }

    // Commands: syncs and list replies name their first group and member twice; tips leave out
    // the embedded records they carry; member page `page` answers with an error; the next `n`
    // replies are lost.
    void RepeatIds(bool on) { repeatIds_ = on; }
    void DropEmbeddedRecords(bool on) { dropEmbedded_ = on; }
    void ErrorPage(int32_t page) { errorPage_ = page; }
    void LoseNextReplies(int n) { loseReplies_ = n; }
    // The group's mute switch as its syncs carry it (1: only the owner and managers speak).
    void SetMuteSwitch(const std::string& groupId, int32_t muteSwitch);
    // The user's role level in the group; 0 when not a member.
    int32_t RoleLevelOf(const std::string& groupId, const std::string& user) const;

private:
    using Send = social_sdk_ws::SendMsgReq;
    int32_t RoleOf(const Group& g, const std::string& user) const;  // 0 when not a member
    bool Allowed(const Group& g, const std::string& user, int32_t bit) const;
    void Refuse(const std::string& user, const std::string& event);
    void Tip(const std::vector<std::string>& users, int32_t type, const google::protobuf::MessageLite& detail);
    std::vector<std::string> Members(const Group& g) const;
    social_sdk_ws::GroupInfo InfoOf(const Group& g) const;
    social_sdk_ws::GroupMemberFullInfo MemberInfo(const Group& g, const std::string& user) const;

    int32_t Create(const std::string& user, const social_sdk_ws::CreateGroupReq& req);
    int32_t Join(const std::string& user, const social_sdk_ws::JoinGroupReq& req);
    int32_t Quit(const std::string& user, const social_sdk_ws::QuitGroupReq& req);
    int32_t Respond(const std::string& user, const social_sdk_ws::GroupApplicationResponseReq& req);
    int32_t Kick(const std::string& user, const social_sdk_ws::KickGroupMemberReq& req);
    void Register();

    SocialServer& server_;
    mutable std::recursive_mutex mutex_;
    std::map<std::string, Group> groups_;
    std::map<std::string, std::string> nicknames_;
    std::string NicknameOf(const std::string& user) const;
    void Reply(const std::string& user, const std::string& event, const std::string& data);
    size_t refusals_ = 0;
    bool repeatIds_ = false;
    bool dropEmbedded_ = false;
    int32_t errorPage_ = 0;
    int loseReplies_ = 0;
    int32_t nextRole_ = 102;
};

}  // namespace sandbox
