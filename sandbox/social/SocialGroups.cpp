/*
 * Runs the group side of the service: membership, roles with permission masks, applications,
 * invitations and settings, all held in memory. Requests arrive as events through the handlers set
 * up in Register or as wrapped game requests through Relay, and both lead to the same Create,
 * Join, Quit, Respond and Kick. A change is checked against the caller's role, applied under
 * mutex_ and then announced with Tip to the users concerned, whereas reads are answered with
 * Reply. RoleOf and Allowed are the basis of the permission checks, and InfoOf and MemberInfo
 * build the records sent out from the current state.
 */
#include "sandbox/social/SocialGroups.h"

#include <algorithm>
#include <memory>

#include <google/protobuf/unknown_field_set.h>

namespace sandbox {

namespace sw = social_sdk_ws;

namespace {

constexpr int32_t kTopicGroup = 2;
constexpr int32_t kOwner = 1;
constexpr int32_t kMember = 99;
// Permission bits.
constexpr int32_t kApplication = 0, kKick = 1, kMemberChange = 2, kModInfo = 3, kModRole = 4, kInvite = 5;

template <class M>
bool Parse(const sw::SendMsgReq& send, M& msg) {
    return msg.ParseFromString(send.data());
}

// Field 1 (bytes) of a game request.
bool FieldOne(const std::string& bytes, std::string& out) {
    // Parsing into an UnknownFieldSet gives access to the wrapper's fields without having its
    // message type. The first length-delimited field with number 1 wins; fields with other numbers
    // or wire types are passed over, and empty input yields false because it has no fields.
    google::protobuf::UnknownFieldSet fields;
    if (!fields.ParseFromString(bytes)) return false;
    for (int i = 0; i < fields.field_count(); ++i) {
        const auto& f = fields.field(i);
        if (f.number() == 1 && f.type() == google::protobuf::UnknownField::TYPE_LENGTH_DELIMITED) {
            out = f.length_delimited();
            return true;
        }
    }
    return false;
}

}  // namespace

// The handlers capture this, so they are registered once the members are initialised, and the
// object must outlive the server's use of them.
SocialGroups::SocialGroups(SocialServer& server) : server_(server) { Register(); }

void SocialGroups::AddGroup(const std::string& groupId, const std::string& owner) {
    std::lock_guard lock(mutex_);
    Group& g = groups_[groupId];
    // An existing group with this id is reset completely, so its members, applications and
    // invitations do not carry over.
    g = Group{};
    g.info.set_groupid(groupId);
    g.info.set_groupname("clan " + groupId);
    g.info.set_owneruserid(owner);
    g.info.set_creatoruserid(owner);
    g.info.set_grouptype(2);
    // The masks hold one bit per permission. 63 sets bits 0 to 5 and gives the owner everything, 3
    // sets bits 0 and 1 so that role 50 may handle applications and kick, and 0 gives plain
    // members nothing.
    g.roles[kOwner] = {kOwner, "", 63};
    g.roles[50] = {50, "", 3};
    g.roles[kMember] = {kMember, "", 0};
    g.members = {{owner, kOwner}};
}

// There is no test for an existing entry here. RoleOf returns the first match, so adding the same
// user again does not change the role; callers should add each user once.
void SocialGroups::AddMember(const std::string& groupId, const std::string& user, int32_t role) {
    std::lock_guard lock(mutex_);
    groups_[groupId].members.emplace_back(user, role);
}

// Creates the role or replaces it whole, name and mask together. Members refer to roles by id, so
// a new mask applies to everyone who holds the role at once.
void SocialGroups::SetRole(const std::string& groupId, int32_t roleId, uint32_t mask, const std::string& name) {
    std::lock_guard lock(mutex_);
    groups_[groupId].roles[roleId] = {roleId, name, mask};
}

// Files an application without notifying anyone, unlike Join, which also sends tips to the
// managers.
void SocialGroups::AddApplication(const std::string& groupId, const std::string& user) {
    std::lock_guard lock(mutex_);
    Group& g = groups_[groupId];
    sw::GroupRequest r;
    r.mutable_userinfo()->set_userid(user);
    *r.mutable_groupinfo() = InfoOf(g);
    g.applications.push_back(r);
}

// Hands out a copy, so the caller can inspect it without the lock and later changes do not show in
// it. An unknown id gives a default Group; Exists tells the two cases apart.
SocialGroups::Group SocialGroups::Get(const std::string& groupId) const {
    std::lock_guard lock(mutex_);
    auto it = groups_.find(groupId);
    return it == groups_.end() ? Group{} : it->second;
}

bool SocialGroups::Exists(const std::string& groupId) const {
    std::lock_guard lock(mutex_);
    return groups_.count(groupId) != 0;
}

// Returns 0 for someone who is not a member. The result is used as a yes or no answer in many
// places, so 0 must not be used as a role id.
int32_t SocialGroups::RoleOf(const Group& g, const std::string& user) const {
    for (const auto& [u, role] : g.members)
        if (u == user) return role;
    return 0;
}

// A member whose role id has no entry in the role table has no permissions. With mask 3, bit 1
// gives 3 >> 1 = 1 and is granted, while bit 2 gives 0 and is not.
bool SocialGroups::Allowed(const Group& g, const std::string& user, int32_t bit) const {
    const int32_t role = RoleOf(g, user);
    if (role == 0) return false;
    auto r = g.roles.find(role);
    return r != g.roles.end() && ((r->second.mask >> bit) & 1u);
}

// Refusals go straight to the server and so do not use up the lost reply counter that Reply obeys.
void SocialGroups::Refuse(const std::string& user, const std::string& event) {
    ++refusals_;
    server_.PushUnsequenced(user, kTopicGroup, event, {}, kRefused);
}

std::vector<std::string> SocialGroups::Members(const Group& g) const {
    std::vector<std::string> out;
    for (const auto& [u, role] : g.members) out.push_back(u);
    return out;
}

void SocialGroups::Tip(const std::vector<std::string>& users, int32_t type, const google::protobuf::MessageLite& detail) {
    sw::TipsComm tips;
    tips.set_tipstype(type);
    if (dropEmbedded_) {
        // The tip without its embedded records (every singular message field cleared).
        std::unique_ptr<google::protobuf::Message> copy(static_cast<const google::protobuf::Message&>(detail).New());
        copy->ParseFromString(detail.SerializeAsString());
        // Descriptors are needed to walk the fields, so the details given to Tip have to be full
        // protobuf messages, not lite ones. Scalars, strings and repeated records stay in the tip.
        const auto* d = copy->GetDescriptor();
        for (int i = 0; i < d->field_count(); ++i)
            if (d->field(i)->type() == google::protobuf::FieldDescriptor::TYPE_MESSAGE && !d->field(i)->is_repeated())
                copy->GetReflection()->ClearField(copy.get(), d->field(i));
        copy->SerializeToString(tips.mutable_detail());
    } else {
        detail.SerializeToString(tips.mutable_detail());
    }
    // The wrapper is serialized once and the same bytes go to each user. An empty user list sends
    // nothing.
    const std::string data = tips.SerializeAsString();
    for (const auto& u : users) server_.Push(u, kTopicGroup, "group.notification", data);
}

// The member count and the role list are worked out from the group on each call instead of being
// kept in g.info. Code that sends a group record should go through here, because g.info alone
// lacks both.
sw::GroupInfo SocialGroups::InfoOf(const Group& g) const {
    sw::GroupInfo info = g.info;
    info.set_membercount(uint32_t(g.members.size()));
    auto* roles = info.mutable_grouprole();
    for (const auto& [id, r] : g.roles) {
        auto* ri = roles->add_roleinfo();
        ri->set_roleid(id);
        ri->set_rolename(r.name);
        ri->set_basepower(r.mask);
    }
    return info;
}

void SocialGroups::SetNickname(const std::string& user, const std::string& nickname) {
    std::lock_guard lock(mutex_);
    nicknames_[user] = nickname;
}

// Takes no lock, so it has to be called with mutex_ held. Users without a set nickname get a
// default, for example "n9001" for 9001.
std::string SocialGroups::NicknameOf(const std::string& user) const {
    auto it = nicknames_.find(user);
    return it != nicknames_.end() ? it->second : "n" + user;
}

// The role is read at the time of the call, so callers change the membership first and build the
// record afterwards. For someone outside the group the role list stays empty.
sw::GroupMemberFullInfo SocialGroups::MemberInfo(const Group& g, const std::string& user) const {
    sw::GroupMemberFullInfo m;
    m.set_groupid(g.info.groupid());
    m.mutable_userinfo()->set_userid(user);
    m.mutable_userinfo()->set_nickname(NicknameOf(user));
    if (int32_t role = RoleOf(g, user)) m.add_roleinfos()->set_roleid(role);
    return m;
}

// Only answers to reads pass through here, so only they can be lost; tips and refusals are not
// affected.
void SocialGroups::Reply(const std::string& user, const std::string& event, const std::string& data) {
    if (loseReplies_ > 0) {
        --loseReplies_;
        return;
    }
    server_.PushUnsequenced(user, kTopicGroup, event, data);
}

void SocialGroups::PushSync(const std::string& user) {
    std::lock_guard lock(mutex_);
    sw::SyncGroupResp sync;
    for (const auto& [id, g] : groups_) {
        // The user's own groups are sent with their full member lists.
        if (RoleOf(g, user)) {
            auto* entry = sync.add_grouplist();
            *entry->mutable_groupinfo() = InfoOf(g);
            for (const auto& [u, role] : g.members) *entry->add_memberlist() = MemberInfo(g, u);
            if (repeatIds_ && entry->memberlist_size() > 0) *entry->add_memberlist() = entry->memberlist(0);
        }
        // Pending applications are added only for groups where the user's role may handle them,
        // and they go into one list shared by all groups.
        if (Allowed(g, user, kApplication))
            for (const auto& a : g.applications) *sync.add_groupmanagerequestlist() = a;
    }
    // The size is tested first because an empty list has no entry 0 to copy.
    if (repeatIds_ && sync.grouplist_size() > 0) *sync.add_grouplist() = sync.grouplist(0);
    server_.Push(user, kTopicGroup, "topic.group.sync", sync.SerializeAsString());
}

int32_t SocialGroups::Create(const std::string& user, const sw::CreateGroupReq& req) {
    // The number follows the group count and an "x" is appended until the id is free. If the only
    // group is "g2", the count gives "g2" again and the new group becomes "g2x".
    std::string id = "g" + std::to_string(groups_.size() + 1);
    while (groups_.count(id)) id += "x";
    // AddGroup locks mutex_ although the calling handler or Relay already holds it, so the mutex
    // has to be recursive.
    AddGroup(id, user);
    Group& g = groups_[id];
    // Replaces the default "clan" name given by AddGroup, and does so before InfoOf is called so
    // that the tip shows the requested one.
    g.info.set_groupname(req.groupinfo().groupname());
    sw::GroupCreatedTips tip;
    *tip.mutable_group() = InfoOf(g);
    *tip.add_memberlist() = MemberInfo(g, user);
    Tip({user}, 1501, tip);
    return kSuccess;
}

int32_t SocialGroups::Join(const std::string& user, const sw::JoinGroupReq& req) {
    auto it = groups_.find(req.groupid());
    if (it == groups_.end()) return kGroupGone;
    Group& g = it->second;
    // A member who asks to join again gets success, but no application is filed and no manager is
    // told.
    if (RoleOf(g, user)) return kSuccess;
    sw::GroupRequest r;
    r.mutable_userinfo()->set_userid(user);
    r.mutable_userinfo()->set_nickname(NicknameOf(user));
    *r.mutable_groupinfo() = InfoOf(g);
    r.set_reqmsg(req.reqmessage());
    // Joining only files an application; the user becomes a member when a manager accepts it in
    // Respond.
    g.applications.push_back(r);
    sw::JoinGroupApplicationTips tip;
    *tip.mutable_grouprequest() = r;
    std::vector<std::string> managers;
    // The managers are picked by permission, not by a fixed role, so a custom role with bit 0 set
    // hears about applications too.
    for (const auto& u : Members(g))
        if (Allowed(g, u, kApplication)) managers.push_back(u);
    Tip(managers, 1503, tip);
    return kSuccess;
}

int32_t SocialGroups::Quit(const std::string& user, const sw::QuitGroupReq& req) {
    auto it = groups_.find(req.groupid());
    if (it == groups_.end()) return kGroupGone;
    Group& g = it->second;
    const int32_t role = RoleOf(g, user);
    // The owner cannot leave and has to hand the group over with "group.transfer" first, which
    // keeps the group from being left without one.
    if (role == 0 || role == kOwner) return kRefused;
    // The list is taken before the removal so that the person who leaves gets the 1504 tip as
    // well.
    std::vector<std::string> told = Members(g);
    std::erase_if(g.members, [&](const auto& m) { return m.first == user; });
    sw::MemberQuitTips tip;
    tip.set_groupid(g.info.groupid());
    tip.set_userid(user);
    Tip(told, 1504, tip);
    return kSuccess;
}

int32_t SocialGroups::Respond(const std::string& user, const sw::GroupApplicationResponseReq& req) {
    auto it = groups_.find(req.groupid());
    if (it == groups_.end()) return kGroupGone;
    Group& g = it->second;
    if (!Allowed(g, user, kApplication)) return kRefused;
    auto app = std::find_if(g.applications.begin(), g.applications.end(),
                            [&](const sw::GroupRequest& r) { return r.userinfo().userid() == req.fromuserid(); });
    if (app == g.applications.end() || (req.handleresult() != 1 && req.handleresult() != -1)) return kRefused;
    // The application is copied before it is erased, because erase invalidates app and the tip
    // still needs the record.
    sw::GroupRequest handled = *app;
    g.applications.erase(app);
    handled.set_handleresult(req.handleresult());
    handled.set_handleuserid(user);
    // Those told are the members allowed to handle applications plus the applicant, who is added
    // by hand since a declined applicant is not in the group.
    std::vector<std::string> told;
    for (const auto& u : Members(g))
        if (Allowed(g, u, kApplication)) told.push_back(u);
    if (req.handleresult() == 1) g.members.emplace_back(req.fromuserid(), kMember);
    told.push_back(req.fromuserid());
    sw::GroupApplicationRespTips tip;
    *tip.mutable_grouprequest() = handled;
    Tip(told, req.handleresult() == 1 ? 1505 : 1506, tip);
    // The 1510 goes out after the applicant has been added, so the record carries the new role and
    // the newcomer is among the receivers.
    if (req.handleresult() == 1) {
        sw::MemberEnterTips enter;
        enter.set_groupid(g.info.groupid());
        *enter.mutable_entrantuser() = MemberInfo(g, req.fromuserid());
        Tip(Members(g), 1510, enter);
    }
    return kSuccess;
}

int32_t SocialGroups::Kick(const std::string& user, const sw::KickGroupMemberReq& req) {
    auto it = groups_.find(req.groupid());
    if (it == groups_.end()) return kGroupGone;
    Group& g = it->second;
    if (!Allowed(g, user, kKick) || req.kickeduseridlist_size() == 0) return kRefused;
    // The whole list is checked before anyone is removed, so a kick either applies to everybody
    // named or changes nothing. One outsider, the owner or the caller in the list is enough to
    // refuse it.
    for (const auto& id : req.kickeduseridlist()) {
        const int32_t role = RoleOf(g, id);
        if (role == 0 || role == kOwner || id == user) return kRefused;
    }
    // Collected before the removal, so the kicked users learn of it too.
    std::vector<std::string> told = Members(g);
    for (const auto& id : req.kickeduseridlist())
        std::erase_if(g.members, [&](const auto& m) { return m.first == id; });
    sw::MemberKickedTips tip;
    tip.set_groupid(g.info.groupid());
    for (const auto& id : req.kickeduseridlist()) tip.add_kickeduserlist(id);
    Tip(told, 1508, tip);
    return kSuccess;
}

// Runs the same actions for a request that comes wrapped in a game message: the bytes of its field
// 1 are the group request. The result is returned as a code, and nothing is pushed for a refusal.
int32_t SocialGroups::Relay(const std::string& user, const std::string& route, const std::string& gameRequest) {
    std::lock_guard lock(mutex_);
    std::string inner;
    if (!FieldOne(gameRequest, inner)) return kRefused;
    // Refusal is the starting value, so an unknown route, an inner message that does not parse and
    // a foreign operator id all end with it without a branch of their own.
    int32_t code = kRefused;
    if (route == "social.group.create") {
        sw::CreateGroupReq req;
        // An empty owner id is accepted and means the caller; a filled one has to match the
        // caller. The operator ids further down follow the same rule.
        if (req.ParseFromString(inner) && (req.owneruserid().empty() || req.owneruserid() == user)) code = Create(user, req);
    } else if (route == "social.group.join") {
        sw::JoinGroupReq req;
        if (req.ParseFromString(inner)) code = Join(user, req);
    } else if (route == "social.group.quit") {
        sw::QuitGroupReq req;
        if (req.ParseFromString(inner)) code = Quit(user, req);
    } else if (route == "social.group.application.response") {
        sw::GroupApplicationResponseReq req;
        if (req.ParseFromString(inner) && (req.opuserid().empty() || req.opuserid() == user)) code = Respond(user, req);
    } else if (route == "social.group.kick.user") {
        sw::KickGroupMemberReq req;
        if (req.ParseFromString(inner) && (req.opuserid().empty() || req.opuserid() == user)) code = Kick(user, req);
    }
    // A missing group has its own code, kGroupGone, and is not counted as a refusal on this path.
    if (code == kRefused) ++refusals_;
    return code;
}

void SocialGroups::Register() {
    // Each body returns true when the request was handled and false to have it refused here, under
    // its own event name. A body must therefore not send a refusal itself, or the client would get
    // two.
    auto route = [this](const char* event, const google::protobuf::Message* prototype, auto body) {
        // The event name is captured as a pointer, which is fine for string literals; a name built
        // at run time would have to be kept alive by its owner.
        server_.RegisterEvent(event, prototype, [this, event, body](SocialServer&, const std::string& user, const Send& send) {
            std::lock_guard lock(mutex_);
            if (!body(user, send)) Refuse(user, event);
        });
    };
    static const sw::TransferGroupOwnerReq transfer;
    route("group.transfer", &transfer, [this](const std::string& user, const Send& send) {
        sw::TransferGroupOwnerReq req;
        auto it = groups_.find(req.ParseFromString(send.data()) ? req.groupid() : std::string());
        if (it == groups_.end()) return false;
        Group& g = it->second;
        // Only the owner can transfer, and the new owner has to be another current member.
        if (RoleOf(g, user) != kOwner || RoleOf(g, req.newowneruserid()) == 0 || req.newowneruserid() == user) return false;
        // One pass swaps both roles, so the group goes from one owner to the next without a state
        // in between that others could see. The former owner becomes a plain member, whatever
        // other roles exist.
        for (auto& m : g.members) {
            if (m.first == user) m.second = kMember;
            if (m.first == req.newowneruserid()) m.second = kOwner;
        }
        // The owner is recorded in the info as well as in the member list, and the two have to
        // change together.
        g.info.set_owneruserid(req.newowneruserid());
        sw::GroupOwnerTransferredTips tip;
        tip.set_groupid(g.info.groupid());
        *tip.mutable_opuser() = MemberInfo(g, user);
        *tip.mutable_newgroupowner() = MemberInfo(g, req.newowneruserid());
        Tip(Members(g), 1507, tip);
        return true;
    });
    static const sw::KickGroupMemberReq kick;
    route("group.kick.user", &kick, [this](const std::string& user, const Send& send) {
        sw::KickGroupMemberReq req;
        // Over events a missing group and a refusal look the same to the client, because
        // everything other than kSuccess turns into false.
        return Parse(send, req) && Kick(user, req) == kSuccess;
    });
    // FromUserID names the applicant here, not the sender: OpUserID alone is the identity.
    route("group.application.response", nullptr, [this](const std::string& user, const Send& send) {
        sw::GroupApplicationResponseReq req;
        return Parse(send, req) && (req.opuserid().empty() || req.opuserid() == user) && Respond(user, req) == kSuccess;
    });
    static const sw::JoinGroupReq join;
    route("group.join", &join, [this](const std::string& user, const Send& send) {
        sw::JoinGroupReq req;
        return Parse(send, req) && Join(user, req) == kSuccess;
    });
    static const sw::QuitGroupReq quit;
    route("group.quit", &quit, [this](const std::string& user, const Send& send) {
        sw::QuitGroupReq req;
        return Parse(send, req) && Quit(user, req) == kSuccess;
    });
    static const sw::SetGroupMemberInfoReq memberSet;
    route("group.member.info.set", &memberSet, [this](const std::string& user, const Send& send) {
        sw::SetGroupMemberInfoReq req;
        auto it = groups_.find(Parse(send, req) ? req.groupid() : std::string());
        // The role level is a wrapper message, so leaving it out can be told from sending 0;
        // without it there is nothing to set.
        if (it == groups_.end() || !req.has_rolelevel()) return false;
        Group& g = it->second;
        const int32_t target = RoleOf(g, req.userid());
        const int32_t level = req.rolelevel().value();
        // Ownership cannot be given or taken here: neither the target's role nor the new level may
        // be the owner role, which leaves "group.transfer" as the way to change it. The level also
        // has to exist in the group's role table.
        if (!Allowed(g, user, kMemberChange) || target == 0 || target == kOwner || level == kOwner || !g.roles.count(level))
            return false;
        for (auto& m : g.members)
            if (m.first == req.userid()) m.second = level;
        sw::GroupMemberInfoSetTips tip;
        tip.set_groupid(g.info.groupid());
        *tip.mutable_changeduser() = MemberInfo(g, req.userid());
        // The tip type depends on the new level: 50 sends 1517, 99 sends 1518, and custom roles
        // send 1516.
        Tip(Members(g), level == 50 ? 1517 : level == kMember ? 1518 : 1516, tip);
        return true;
    });
    static const sw::SetGroupInfoReq infoSet;
    route("group.set.info", &infoSet, [this](const std::string& user, const Send& send) {
        sw::SetGroupInfoReq req;
        auto it = groups_.find(Parse(send, req) ? req.groupinfoforset().groupid() : std::string());
        if (it == groups_.end() || !Allowed(it->second, user, kModInfo)) return false;
        Group& g = it->second;
        const auto& set = req.groupinfoforset();
        // An empty text means "leave as it is", so a request can change one field and keep the
        // others. The verification setting comes in a wrapper and can therefore be set to 0
        // explicitly.
        if (!set.groupname().empty()) g.info.set_groupname(set.groupname());
        if (!set.notification().empty()) g.info.set_notification(set.notification());
        if (!set.introduction().empty()) g.info.set_introduction(set.introduction());
        if (set.has_needverification()) g.info.set_needverification(set.needverification().value());
        sw::GroupInfoSetTips tip;
        *tip.mutable_group() = InfoOf(g);
        Tip(Members(g), 1502, tip);
        return true;
    });
    static const sw::GroupSwitchReq switchReq;
    // The three switches differ only in the info field they set and the tip they send, so the tip
    // type also serves to select the field.
    for (auto [event, type] : {std::pair{"group.mute.switch", 1521}, {"group.invite.switch", 1522}, {"group.recommend.switch", 1523}}) {
        // The type is copied into the closure, so each of the three handlers keeps its own value
        // after the loop has moved on.
        route(event, &switchReq, [this, type = type](const std::string& user, const Send& send) {
            sw::GroupSwitchReq req;
            auto it = groups_.find(Parse(send, req) ? req.groupid() : std::string());
            if (it == groups_.end() || !Allowed(it->second, user, kModInfo)) return false;
            Group& g = it->second;
            if (type == 1521) g.info.set_muteswitch(req.switch_());
            else if (type == 1522) g.info.set_inviteswitch(req.switch_());
            else g.info.set_recommendswitch(req.switch_());
            sw::GroupSwitchTips tip;
            tip.set_groupid(g.info.groupid());
            tip.set_switch_(req.switch_());
            Tip(Members(g), type, tip);
            return true;
        });
    }
    static const sw::GroupRoleAddReq roleAdd;
    route("group.role.add", &roleAdd, [this](const std::string& user, const Send& send) {
        sw::GroupRoleAddReq req;
        auto it = groups_.find(Parse(send, req) ? req.groupid() : std::string());
        if (it == groups_.end() || !Allowed(it->second, user, kModRole)) return false;
        Group& g = it->second;
        // The counter belongs to the whole service, not to one group, so roles added in different
        // groups through this event get different ids.
        const int32_t id = nextRole_++;
        // A new role starts with mask 0 and grants nothing until SetRole gives it permissions.
        g.roles[id] = {id, req.rolename(), 0};
        sw::GroupRoleAddedTips tip;
        tip.set_groupid(g.info.groupid());
        tip.mutable_roleinfo()->set_roleid(id);
        tip.mutable_roleinfo()->set_rolename(req.rolename());
        Tip(Members(g), 1524, tip);
        return true;
    });
    static const sw::GroupRoleUpdateReq roleUpdate;
    route("group.role.update", &roleUpdate, [this](const std::string& user, const Send& send) {
        sw::GroupRoleUpdateReq req;
        auto it = groups_.find(Parse(send, req) ? req.groupid() : std::string());
        if (it == groups_.end() || !Allowed(it->second, user, kModRole)) return false;
        Group& g = it->second;
        auto role = g.roles.find(req.roleinfo().roleid());
        // The owner role cannot be renamed.
        if (role == g.roles.end() || role->first == kOwner) return false;
        // Only the name is taken from the request. The mask stays as it was, and the tip reports
        // the stored one.
        role->second.name = req.roleinfo().rolename();
        sw::GroupRoleUpdateTips tip;
        tip.set_groupid(g.info.groupid());
        tip.mutable_roleinfo()->set_roleid(role->first);
        tip.mutable_roleinfo()->set_rolename(role->second.name);
        tip.mutable_roleinfo()->set_basepower(role->second.mask);
        Tip(Members(g), 1525, tip);
        return true;
    });
    static const sw::InviteUserToGroupReq invite;
    route("group.invite.users", &invite, [this](const std::string& user, const Send& send) {
        sw::InviteUserToGroupReq req;
        auto it = groups_.find(Parse(send, req) ? req.groupid() : std::string());
        if (it == groups_.end() || !Allowed(it->second, user, kInvite)) return false;
        sw::BeInvitedToGroupTips tip;
        *tip.mutable_group() = InfoOf(it->second);
        tip.mutable_fromuser()->set_userid(user);
        // The names are remembered because "group.invite.response" accepts an answer only from
        // somebody on this list. Inviting the same person twice leaves one entry.
        it->second.invited.insert(req.inviteduseridlist().begin(), req.inviteduseridlist().end());
        // The tip goes to the invited users and not to the group, whose membership has not changed
        // yet.
        Tip({req.inviteduseridlist().begin(), req.inviteduseridlist().end()}, 1519, tip);
        return true;
    });
    // Reads answered under their own event (unnumbered).
    static const sw::GetJoinedGroupListReq joined;
    route("group.joined.list", &joined, [this](const std::string& user, const Send&) {
        sw::GetJoinedGroupListResp resp;
        resp.set_errcode(kSuccess);
        for (const auto& [id, g] : groups_)
            if (RoleOf(g, user)) *resp.add_grouplist() = InfoOf(g);
        if (repeatIds_ && resp.grouplist_size() > 0) *resp.add_grouplist() = resp.grouplist(0);
        Reply(user, "group.joined.list", resp.SerializeAsString());
        return true;
    });
    static const sw::MemberListByPageReq page;
    route("group.member.list.by.page", &page, [this](const std::string& user, const Send& send) {
        sw::MemberListByPageReq req;
        auto it = groups_.find(Parse(send, req) ? req.groupid() : std::string());
        // Only members may page through the list; others are refused.
        if (it == groups_.end() || !RoleOf(it->second, user)) return false;
        const Group& g = it->second;
        // Limit and page are raised to at least 1, which also avoids a division by zero when the
        // request leaves the limit out.
        const int32_t limit = std::max(1, req.pagination().limit());
        const int32_t total = int32_t(g.members.size());
        // Rounds up: 45 members at a limit of 20 give (45 + 19) / 20 = 3 pages. An empty list
        // still counts as one page.
        const int32_t pages = std::max(1, (total + limit - 1) / limit);
        const int32_t number = std::max(1, req.pagination().page());
        sw::MemberListByPageResp resp;
        // errorPage_ picks one page whose answer carries 0 in place of kSuccess. Zero switches
        // this off and needs its own test, since a request without a page number also reads as 0.
        resp.set_errcode(req.pagination().page() == errorPage_ && errorPage_ != 0 ? 0 : kSuccess);
        resp.set_groupid(g.info.groupid());
        // For page 3 of 45 members at 20 each, i runs from 40 to 44. A page beyond the last starts
        // past the end and comes back empty, with the totals still filled in.
        for (int32_t i = (number - 1) * limit; i < std::min(total, number * limit); ++i)
            *resp.add_memberlist() = MemberInfo(g, g.members[size_t(i)].first);
        resp.mutable_pagination()->set_page(number);
        resp.mutable_pagination()->set_limit(limit);
        resp.mutable_pagination()->set_totalpage(pages);
        resp.mutable_pagination()->set_total(total);
        Reply(user, "group.member.list.by.page", resp.SerializeAsString());
        return true;
    });
    static const sw::GetGroupApplicationListReq applications;
    route("group.application.list", &applications, [this](const std::string& user, const Send&) {
        sw::GetGroupApplicationListResp resp;
        resp.set_errcode(kSuccess);
        // Collects the applications of all groups the user may manage; someone who manages none
        // gets an empty list, not a refusal.
        for (const auto& [id, g] : groups_)
            if (Allowed(g, user, kApplication))
                for (const auto& a : g.applications) *resp.add_grouprequestlist() = a;
        Reply(user, "group.application.list", resp.SerializeAsString());
        return true;
    });
    static const sw::GetGroupsInfoReq info;
    route("group.info", &info, [this](const std::string& user, const Send& send) {
        sw::GetGroupsInfoReq req;
        Parse(send, req);
        sw::GetGroupsInfoResp resp;
        auto it = groups_.find(req.groupid());
        // An unknown group is answered with an empty record, and the caller does not have to be a
        // member to read a known one.
        if (it != groups_.end()) {
            *resp.mutable_groupinfo() = InfoOf(it->second);
            for (const auto& [u, role] : it->second.members) *resp.add_memberlist() = MemberInfo(it->second, u);
        }
        Reply(user, "group.info", resp.SerializeAsString());
        return true;
    });
    static const sw::CreateGroupReq create;
    route("group.create", &create, [this](const std::string& user, const Send& send) {
        sw::CreateGroupReq req;
        return Parse(send, req) && Create(user, req) == kSuccess;
    });
    static const sw::AddUserToGroupReq addUsers;
    route("group.add.users", &addUsers, [this](const std::string& user, const Send& send) {
        sw::AddUserToGroupReq req;
        auto it = groups_.find(Parse(send, req) ? req.groupid() : std::string());
        if (it == groups_.end() || !Allowed(it->second, user, kInvite)) return false;
        Group& g = it->second;
        sw::MemberAddedTips tip;
        tip.set_groupid(g.info.groupid());
        // Existing members are skipped, and since RoleOf sees the entries just added, an id named
        // twice in the request is added once.
        for (const auto& id : req.inviteduseridlist())
            if (!RoleOf(g, id)) {
                g.members.emplace_back(id, kMember);
                *tip.add_inviteduserlist() = MemberInfo(g, id);
            }
        // Sent after the additions, so the new members get the tip as well, while its user list
        // names only those who were really added.
        Tip(Members(g), 1509, tip);
        return true;
    });
    static const sw::ResponseBeInvitedToGroupReq inviteResponse;
    route("group.invite.response", &inviteResponse, [this](const std::string& user, const Send& send) {
        sw::ResponseBeInvitedToGroupReq req;
        auto it = groups_.find(Parse(send, req) ? req.groupid() : std::string());
        // The answer has to come from an invited user and be 1 or -1; another value is refused and
        // leaves the invitation open.
        if (it == groups_.end() || !it->second.invited.count(user) || (req.handleresult() != 1 && req.handleresult() != -1))
            return false;
        Group& g = it->second;
        // An invitation is good for one answer, whether it is accepted or declined.
        g.invited.erase(user);
        sw::MemberBeInvitedToGroupTips tip;
        tip.set_handleresult(req.handleresult());
        tip.set_groupid(g.info.groupid());
        tip.mutable_inviteuser()->set_userid(user);
        // The inviter is told only if the answer names one, and hears about a refusal as well as
        // an acceptance.
        if (!req.fromuser().empty()) Tip({req.fromuser()}, 1520, tip);
        // Someone who became a member in the meantime, for example through "group.add.users", is
        // not added a second time and no 1510 is sent.
        if (req.handleresult() == 1 && !RoleOf(g, user)) {
            g.members.emplace_back(user, kMember);
            sw::MemberEnterTips enter;
            enter.set_groupid(g.info.groupid());
            *enter.mutable_entrantuser() = MemberInfo(g, user);
            Tip(Members(g), 1510, enter);
        }
        return true;
    });
    // Search and recommendations: no operation id and no user id to check.
    route("group.search", nullptr, [this](const std::string& user, const Send& send) {
        sw::SearchGroupsReq req;
        Parse(send, req);
        sw::SearchGroupsResp resp;
        resp.set_grouptype(req.grouptype());
        // Matches an exact id or a part of the name, so "clan" finds every group that still has
        // its default name. An empty keyword is ruled out first, because it would be found in
        // every name.
        for (const auto& [id, g] : groups_)
            if (!req.keyword().empty() && (id == req.keyword() || g.info.groupname().find(req.keyword()) != std::string::npos))
                *resp.add_groupinfolist() = InfoOf(g);
        Reply(user, "group.search", resp.SerializeAsString());
        return true;
    });
    // Both events give the same answer, the groups the user does not belong to, each under its own
    // name. The static prototype is created once and shared by the two registrations.
    for (const char* event : {"group.recommend.clan", "group.recommend.bt"}) {
        static const sw::RecommendGroupsReq recommend;
        route(event, &recommend, [this, event](const std::string& user, const Send&) {
            sw::RecommendGroupsResp resp;
            resp.set_errcode(kSuccess);
            for (const auto& [id, g] : groups_)
                if (!RoleOf(g, user)) *resp.add_groupinfolist() = InfoOf(g);
            Reply(user, event, resp.SerializeAsString());
            return true;
        });
    }
}

// Changes the stored value without a permission check or a tip, so clients see it the next time a
// group record is sent. An unknown group is ignored.
void SocialGroups::SetMuteSwitch(const std::string& groupId, int32_t muteSwitch) {
    std::lock_guard lock(mutex_);
    auto it = groups_.find(groupId);
    if (it != groups_.end()) it->second.info.set_muteswitch(muteSwitch);
}

// Gives 0 both for an unknown group and for a user who is not in it.
int32_t SocialGroups::RoleLevelOf(const std::string& groupId, const std::string& user) const {
    std::lock_guard lock(mutex_);
    auto it = groups_.find(groupId);
    return it == groups_.end() ? 0 : RoleOf(it->second, user);
}

}  // namespace sandbox
