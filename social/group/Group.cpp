/*
 * Client side of group messaging: request methods build a protobuf message and send it on the
 * group topic, and handlers bound in the constructor take the replies and pushes. A handler parses
 * the payload, converts server records to local rows through GroupConvert, writes them with
 * GroupDB or the database interface, then raises listener events. Full lists are reconciled by
 * diff against the stored rows, while single tips change one group, member, role or application.
 * Member lists can arrive in pages, so pagedKeys_ holds, per group, the member ids seen so far
 * until the last page allows stale rows to be deleted.
 */
#include "social/group/Group.h"

#include <cctype>
#include <climits>
#include <cstdlib>

#include "engine/core/Log.h"
#include "social/controller/SocialHelper.h"
#include "social/group/GroupConvert.h"
#include "social/group/GroupDB.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/Constant.h"
#include "social/sdk/SocialParse.h"
#include "social/sdk/SocialSdk.h"
#include "social/sdk/TopicType.h"
#include "social/sdk/UsersInterface.h"
#include "social/sdk/WSUtils.h"

namespace Com::Vantor::SocialSdk {

namespace sw = social_sdk_ws;
using E = EventNameConst;

namespace {

// The protobuf group type fields take an integer, so the enum value is converted once here and
// reused by the requests below.
constexpr int32_t kClan = int32_t(GroupType::Clan);

// Copies the elements, so the resulting vector stays valid independently of the message it came
// from.
template <class T>
std::vector<T> ToVector(const google::protobuf::RepeatedPtrField<T>& list) {
    return std::vector<T>(list.begin(), list.end());
}

// The diff key of a member. It must stay the same value that ReconcileMembers puts in the seen set
// and DeleteMembersNotIn looks up, or a paged sync would delete members that are still present.
std::string MemberKey(const LocalGroupMember& m) { return m.Id(); }

// A tip whose row needs an embedded record that is absent is rejected whole.
void Rejected(int32_t code, const char* what) {
    // HandleTips returns the result of this void call directly, so logging and leaving the handler
    // are one statement, placed before the first write of the tip.
    engine::Log::Warning(std::string("group.notification ") + std::to_string(code) + " rejected: " + what + " absent");
}

// The managed runtime's int.TryParse: optional white space and sign around decimal digits.
int32_t ParseInt32OrZero(const std::string& text) {
    // Any malformed or out of range text gives 0, so a caller cannot tell "0" from a failed parse.
    // For example " -12 " is trimmed to "-12" and gives -12, while "12a" gives 0.
    size_t i = 0, n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    while (n > i && std::isspace(static_cast<unsigned char>(text[n - 1]))) --n;
    // The casts to unsigned char above matter because std::isspace is undefined for negative char
    // values, which non-ASCII bytes can be.
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Reached with nothing left to read: empty text, white space alone, or a lone sign such as
    // "-".
    if (i == n) return 0;
    int64_t value = 0;
    for (; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        value = value * 10 + (text[i] - '0');
        // The limit is one above INT32_MAX so that the digits of -2147483648 get through. Testing
        // after each digit also stops long input before the 64-bit value can overflow.
        if (value > int64_t(INT32_MAX) + 1) return 0;
    }
    if (negative) value = -value;
    // Settles the one value the loop lets through for both signs: "2147483648" is rejected here,
    // while "-2147483648" is kept as INT32_MIN.
    if (value > INT32_MAX || value < INT32_MIN) return 0;
    return int32_t(value);
}

// May return null, so callers test the pointer and skip storing user records when there is no
// users interface. The group and member rows are still written in that case.
UsersInterface* Users() { return SocialSdk::UsersOrNull(); }

}  // namespace

// Binds the server events to their handlers. The lambdas capture this, so the registrations may be
// called only while the object is alive. The two recommend events share one handler and differ in
// the flag passed to it.
Group::Group() {
    RegisterEvent(E::TopicGroupSync, [this](const sw::GeneralMsgData& m) { OnSync(m); });
    RegisterEvent(E::GroupNotification, [this](const sw::GeneralMsgData& m) { OnNotification(m); });
    RegisterEvent(E::GroupAdminApplicationList, [this](const sw::GeneralMsgData& m) { OnApplicationList(m); });
    RegisterEvent(E::GroupJoinedList, [this](const sw::GeneralMsgData& m) { OnJoinedList(m); });
    RegisterEvent(E::GroupAllMemberList, [this](const sw::GeneralMsgData& m) { OnAllMemberList(m); });
    RegisterEvent(E::GroupMemberListByPage, [this](const sw::GeneralMsgData& m) { OnMemberPage(m); });
    RegisterEvent(E::GroupInfo, [this](const sw::GeneralMsgData& m) { OnGroupInfo(m); });
    RegisterEvent(E::GroupTeamRecommend, [this](const sw::GeneralMsgData& m) { OnRecommend(m, false); });
    RegisterEvent(E::GroupClanRecommend, [this](const sw::GeneralMsgData& m) { OnRecommend(m, true); });
    RegisterEvent(E::GroupSearch, [this](const sw::GeneralMsgData& m) { OnSearch(m); });
    RegisterEvent(E::GroupMemberRoleUpdate, [this](const sw::GeneralMsgData& m) { OnMemberRoleUpdate(m); });
    // The database may not be open yet when the object is built; the joined clans are then not
    // loaded here.
    if (SocialSdk::DbOrNull()) ClanGroupData = GroupDB::GetJoinedGroupByType(kClan);
}

// Without an installed callback this returns an empty string, which SyncGroupJoinedList turns into
// server id 0.
std::string Group::AppId() const { return SocialSdk::GetAppIdFunc ? SocialSdk::GetAppIdFunc() : std::string(); }

// Page size for the member list requests, with 50 as the default when the host has installed no
// callback. OnMemberPage asks again for every follow-up page.
int32_t Group::PageListLimit() const {
    return SocialSdk::GetGroupReqPerPageCountLimit ? SocialSdk::GetGroupReqPerPageCountLimit() : 50;
}

void Group::SendEvent(const std::string& eventName, const google::protobuf::MessageLite& message) {
    WSUtils::Send(Topics::TopicGroup, eventName, &message);
}

// Requests

void Group::CreateGroup(const sw::GroupInfo& groupInfo, const std::vector<std::string>* memberIds, const SendCallback& send) {
    // A null memberIds creates the group with no initial members listed. When the caller supplies
    // send, that callback receives the finished request and nothing is sent here; the other
    // methods with a send parameter follow the same rule.
    sw::CreateGroupReq req;
    req.set_operationid(SocialHelper::NewOperationId());
    req.set_owneruserid(SocialHelper::UserId());
    *req.mutable_groupinfo() = groupInfo;
    if (memberIds)
        for (const auto& id : *memberIds) req.add_initmemberlist()->set_userid(id);
    if (send) send(req);
    else SendEvent(E::GroupCreate, req);
}

void Group::JoinGroup(const std::string& groupId, const std::string& message, const SendCallback& send) {
    // Nothing is written locally. The store changes when the server answers with a notification,
    // for instance the tip that the user has entered the group.
    sw::JoinGroupReq req;
    req.set_operationid(SocialHelper::NewOperationId());
    req.set_groupid(groupId);
    req.set_reqmessage(message);
    req.set_grouptype(kClan);
    if (send) send(req);
    else SendEvent(E::GroupJoin, req);
}

void Group::QuitGroup(const std::string& groupId, const SendCallback& send) {
    // The group stays in the store after this call. It is removed when the quit tip naming this
    // user reaches HandleTips.
    sw::QuitGroupReq req;
    req.set_operationid(SocialHelper::NewOperationId());
    req.set_groupid(groupId);
    req.set_grouptype(kClan);
    if (send) send(req);
    else SendEvent(E::GroupQuit, req);
}

void Group::TransferGroup(const std::string& groupId, const std::string& newOwnerUserId) {
    // The current user is sent as the old owner, so this is meant to be called by the owner. The
    // stored owner changes on the transfer tip, not here.
    sw::TransferGroupOwnerReq req;
    req.set_operationid(SocialHelper::NewOperationId());
    req.set_groupid(groupId);
    req.set_oldowneruserid(SocialHelper::UserId());
    req.set_newowneruserid(newOwnerUserId);
    req.set_grouptype(kClan);
    SendEvent(E::GroupTransfer, req);
}

void Group::SyncGroupAdminApplicationList() {
    // The reply comes back under the same event name and is handled by OnApplicationList, which
    // replaces the stored applications as a whole. HandleTips also calls this when the user
    // becomes the owner of a group.
    sw::GetGroupApplicationListReq req;
    req.set_operationid(SocialHelper::NewOperationId());
    req.set_fromuserid(SocialHelper::UserId());
    req.set_grouptype(kClan);
    SendEvent(E::GroupAdminApplicationList, req);
}

namespace {
// Shared body of accept and refuse. The result uses the same codes that ApplicationEvent reads
// back from a stored request: 1 for accepted and -1 for rejected.
sw::GroupApplicationResponseReq ApplicationResponse(const std::string& groupId, const std::string& fromUserId, int32_t result) {
    sw::GroupApplicationResponseReq req;
    req.set_operationid(SocialHelper::NewOperationId());
    req.set_opuserid(SocialHelper::UserId());
    req.set_groupid(groupId);
    req.set_fromuserid(fromUserId);
    req.set_handleresult(result);
    req.set_grouptype(kClan);
    return req;
}
}  // namespace

void Group::AcceptGroupApplication(const std::string& groupId, const std::string& fromUserId, const SendCallback& send) {
    // The stored application is left as it is; its handled state arrives with the notification,
    // which also refreshes the red dot.
    auto req = ApplicationResponse(groupId, fromUserId, 1);
    if (send) send(req);
    else SendEvent(E::GroupApplicationResponse, req);
}

void Group::RefuseGroupApplication(const std::string& groupId, const std::string& fromUserId, const SendCallback& send) {
    auto req = ApplicationResponse(groupId, fromUserId, -1);
    if (send) send(req);
    else SendEvent(E::GroupApplicationResponse, req);
}

void Group::SyncGroupJoinedList() {
    // The reply goes to OnJoinedList, which treats it as the complete set of joined groups and
    // deletes stored groups that are not in it.
    sw::GetJoinedGroupListReq req;
    req.set_operationid(SocialHelper::NewOperationId());
    req.set_opuserid(SocialHelper::UserId());
    req.set_fromuserid(SocialHelper::UserId());
    req.set_grouptype(kClan);
    // The app id is text while the field is an integer: "12" becomes 12, and an id that is not a
    // decimal number becomes 0.
    req.set_serverid(ParseInt32OrZero(AppId()));
    SendEvent(E::GroupJoinedList, req);
}

void Group::SyncGroupMemberPageListByGroupID(const std::string& groupId, int32_t page, int32_t limit) {
    // Start with page 1: OnMemberPage clears the ids collected for the group on that page and then
    // requests the following pages itself. Starting later would leave the earlier pages out of the
    // collected set, and their members would be deleted at the end.
    sw::MemberListByPageReq req;
    req.set_groupid(groupId);
    req.set_opuserid(SocialHelper::UserId());
    req.set_operationid(SocialHelper::NewOperationId());
    req.set_filter(-1);
    req.mutable_pagination()->set_page(page);
    req.mutable_pagination()->set_limit(limit);
    req.set_grouptype(kClan);
    SendEvent(E::GroupMemberListByPage, req);
}

void Group::KickGroupUser(const std::string& groupId, const std::vector<std::string>& userIds, const SendCallback& send) {
    // The ids travel in one request. The member rows are deleted when the kicked tip arrives.
    sw::KickGroupMemberReq req;
    req.set_operationid(SocialHelper::NewOperationId());
    req.set_groupid(groupId);
    req.set_opuserid(SocialHelper::UserId());
    for (const auto& id : userIds) req.add_kickeduseridlist(id);
    req.set_grouptype(kClan);
    if (send) send(req);
    else SendEvent(E::GroupKickUser, req);
}

void Group::AddUserToGroup(const std::string& groupId, const std::vector<std::string>& userIds) {
    sw::AddUserToGroupReq req;
    req.set_operationid(SocialHelper::NewOperationId());
    req.set_groupid(groupId);
    req.set_opuserid(SocialHelper::UserId());
    for (const auto& id : userIds) req.add_inviteduseridlist(id);
    req.set_grouptype(kClan);
    SendEvent(E::GroupAddUser, req);
}

void Group::InviteUserToGroup(const std::string& groupId, const std::vector<std::string>& userIds) {
    sw::InviteUserToGroupReq req;
    req.set_operationid(SocialHelper::NewOperationId());
    req.set_groupid(groupId);
    for (const auto& id : userIds) req.add_inviteduseridlist(id);
    req.set_grouptype(kClan);
    SendEvent(E::GroupInviteUser, req);
}

namespace {
// Shared body of the two invite answers, with 1 for accept and -1 for refuse. It leaves the local
// invite stack alone, which PopGroupInvites shrinks.
sw::ResponseBeInvitedToGroupReq InviteResponse(const std::string& groupId, const std::string& inviterId, int32_t result) {
    sw::ResponseBeInvitedToGroupReq req;
    req.set_operationid(SocialHelper::NewOperationId());
    req.set_groupid(groupId);
    req.set_fromuser(inviterId);
    req.set_grouptype(kClan);
    req.set_handleresult(result);
    return req;
}
}  // namespace

void Group::AcceptGroupInvite(const std::string& groupId, const std::string& inviterId) {
    SendEvent(E::GroupInviteResp, InviteResponse(groupId, inviterId, 1));
}

void Group::RefuseGroupInvite(const std::string& groupId, const std::string& inviterId) {
    SendEvent(E::GroupInviteResp, InviteResponse(groupId, inviterId, -1));
}

void Group::GroupSwitch(const std::string& groupId, int32_t value, const std::string& eventName) {
    // One message serves several switches, and the event name passed in decides which one is set.
    // The stored group follows when a switch tip arrives in HandleTips.
    sw::GroupSwitchReq req;
    req.set_opuserid(SocialHelper::UserId());
    req.set_operationid(SocialHelper::NewOperationId());
    req.set_groupid(groupId);
    req.set_switch_(value);
    req.set_grouptype(kClan);
    SendEvent(eventName, req);
}

void Group::SetGroupInfo(const sw::GroupInfoForSet& info) {
    sw::SetGroupInfoReq req;
    req.set_operationid(SocialHelper::NewOperationId());
    req.set_opuserid(SocialHelper::UserId());
    *req.mutable_groupinfoforset() = info;
    SendEvent(E::GroupInfoSet, req);
}

void Group::SetGroupMemberInfo(const std::string& groupId, const std::string& userId, int32_t roleLevel) {
    sw::SetGroupMemberInfoReq req;
    req.set_operationid(SocialHelper::NewOperationId());
    req.set_opuserid(SocialHelper::UserId());
    req.set_groupid(groupId);
    req.set_userid(userId);
    // The role level is a nested message, so calling mutable_rolelevel marks it as present even
    // when the value is 0. The server can thus tell "set to 0" from "not given".
    req.mutable_rolelevel()->set_value(roleLevel);
    req.set_grouptype(kClan);
    SendEvent(E::GroupMemberInfoSet, req);
}

void Group::AddGroupRole(const std::string& groupId, const std::string& roleName) {
    sw::GroupRoleAddReq req;
    req.set_operationid(SocialHelper::NewOperationId());
    req.set_groupid(groupId);
    req.set_rolename(roleName);
    req.set_grouptype(kClan);
    SendEvent(E::GroupRoleAdd, req);
}

void Group::UpdateGroupRole(const LocalGroupRole& role) {
    sw::GroupRoleUpdateReq req;
    req.set_operationid(SocialHelper::NewOperationId());
    // The group id and role name are optional in the local row, while the protobuf setters need a
    // string, so an absent value is sent as an empty one.
    req.set_groupid(role.GroupID.value_or(""));
    req.mutable_roleinfo()->set_roleid(role.RoleId);
    req.mutable_roleinfo()->set_rolename(role.RoleName.value_or(""));
    req.set_grouptype(kClan);
    SendEvent(E::GroupRoleUpdate, req);
}

void Group::GetTeamRecommend() {
    sw::RecommendGroupsReq req;
    req.set_operationid(SocialHelper::NewOperationId());
    req.set_opuserid(SocialHelper::UserId());
    req.set_grouptype(kClan);
    SendEvent(E::GroupTeamRecommend, req);
}

void Group::GetClanRecommend() {
    // The reply is told apart by its event name: the constructor binds this one to OnRecommend
    // with clan set to true, which picks the clan listener event.
    sw::RecommendGroupsReq req;
    req.set_operationid(SocialHelper::NewOperationId());
    req.set_opuserid(SocialHelper::UserId());
    req.set_grouptype(kClan);
    SendEvent(E::GroupClanRecommend, req);
}

void Group::SearchGroup(const std::string& keyWord, int32_t groupType) {
    // The group type comes from the caller here, and OnSearch passes the type found in the reply
    // on to the listener together with the results.
    sw::SearchGroupsReq req;
    req.set_keyword(keyWord);
    req.set_grouptype(groupType);
    SendEvent(E::GroupSearch, req);
}

void Group::GetGroupInfo(const std::string& groupId) {
    // Works for groups the user has not joined as well, because OnGroupInfo stores the reply in
    // the info cache and leaves the joined group rows untouched.
    sw::GetGroupsInfoReq req;
    req.set_groupid(groupId);
    req.set_operationid(SocialHelper::NewOperationId());
    req.set_opuserid(SocialHelper::UserId());
    req.set_grouptype(kClan);
    SendEvent(E::GroupInfo, req);
}

std::optional<LocalGroupInvite> Group::PopGroupInvites() {
    // Invites are taken newest first: HandleTips appends at the back and this removes from the
    // back. With invites A then B received, the first call returns B, the second A, and the third
    // nothing.
    auto& stack = GroupDB::GroupInvites();
    if (stack.empty()) return std::nullopt;
    LocalGroupInvite top = std::move(stack.back());
    stack.pop_back();
    return top;
}

// Shared local operations

void Group::DeleteJoinedGroupImmediately(const std::string& groupId) {
    // Read the row before deleting it, because the listener receives the old group. If the group
    // was not stored, the members and paging state are still cleared and the event carries an
    // empty optional, so listeners must check it.
    std::optional<LocalGroup> stored = GroupDB::GetJoinedGroup(groupId);
    if (stored) GroupDB::DeleteItem(*stored);
    GroupDB::DeleteAllMembers(groupId);
    // Drops a paged member sync in progress, so ids collected for this membership cannot be mixed
    // into a later one.
    pagedKeys_.erase(groupId);
    listener->OnJoinedGroupDeleted.Invoke(stored);
}

void Group::DeleteMemberImmediately(const std::string& groupId, const std::string& userId) {
    GroupDB::DeleteMember(groupId, userId);
    // The event carries a record with just the two ids filled in; listeners must not read other
    // fields from it. It is raised even when no such member was stored.
    LocalGroupMember removed;
    removed.GroupID = groupId;
    removed.UserID = userId;
    listener->OnGroupMemberDeleted.Invoke(removed);
}

void Group::AddMemberImmediately(const LocalGroupMember& member) {
    // An insert or replace, so receiving the same member twice leaves one row, though the added
    // event is raised both times. The group's member count is not touched; callers run
    // UpdateMemberCount afterwards.
    GroupDB::InsertOrReplace(member);
    listener->OnGroupMemberAdded.Invoke(member);
}

void Group::AddMemberImmediately(const sw::GroupMemberFullInfo& member) {
    AddMemberImmediately(GroupConvert::ServerDataToLocal(member));
}

void Group::UpdateMemberImmediately(const sw::GroupMemberFullInfo& member) {
    // The whole row is rebuilt from the server record, so the converted values replace the stored
    // ones instead of being merged with them.
    LocalGroupMember m = GroupConvert::ServerDataToLocal(member);
    GroupDB::UpdateItem(m);
    listener->OnGroupMemberChanged.Invoke(m);
}

void Group::UpdateMemberCount(const std::string& groupId) {
    // The count is taken from the stored member rows, so this must run after they have been
    // inserted or deleted. If a group says 30 and one member has just been removed, 29 rows are
    // counted, the group is rewritten with 29 and one change event follows. An unknown group or an
    // equal count does nothing.
    const uint32_t count = uint32_t(GroupDB::GetGroupMemberCount(groupId));
    std::optional<LocalGroup> group = GroupDB::GetJoinedGroup(groupId);
    if (!group || group->MemberCount == count) return;
    group->MemberCount = count;
    GroupDB::UpdateItem(*group);
    listener->OnGroupInfoChanged.Invoke(group);
}

void Group::CheckRedGuildApplication() {
    // The marker is recomputed from the stored applications, so call this after the rows have
    // changed. It is an on or off flag: five applications send 1, the same as one.
    const bool any = !GroupDB::GetAdminGroupApplicationByGroupType(GroupType::Clan, true).empty();
    SocialSdk::SendEventRedDot(SocialSdk::RedDotKey_ClanMainApplication, any ? 1 : 0);
}

// Reconciliations

void Group::UpdateRoles(const std::vector<const sw::GroupInfo*>& groups) {
    // Roles are inserted or replaced but not deleted here, so a stored role that the server no
    // longer lists stays. Groups sent without role data are skipped and keep the roles they have.
    std::vector<LocalGroupRole> roles;
    for (const sw::GroupInfo* g : groups) {
        if (!g->has_grouprole()) continue;
        for (auto& r : GroupConvert::ServerDataToLocal(g->groupid(), &g->grouprole())) roles.push_back(std::move(r));
    }
    SocialSdk::Db().InsertOrReplaceAll(roles);
}

void Group::ReconcileJoinedGroups(const std::vector<const sw::GroupInfo*>& groups) {
    // Expects the complete list of joined groups. With A and a modified B from the server and B
    // and C stored, A is added, C is deleted and B is updated. An empty list therefore removes
    // every stored group.
    std::vector<LocalGroup> server;
    server.reserve(groups.size());
    for (const sw::GroupInfo* g : groups) server.push_back(GroupConvert::ServerDataToLocal(*g));
    std::function<std::string(const LocalGroup&)> key = [](const LocalGroup& g) { return g.GroupID.value_or(""); };
    // Duplicate ids are removed before the diff, which matches rows by key. The indexes returned
    // by the diff refer to this reduced vector, so it must not be reordered afterwards.
    server = WSUtils::DistinctByKey(std::move(server), key, "joined groups");
    std::vector<LocalGroup> local = GroupDB::GetJoinedGroupList();
    auto diff = WSUtils::CheckDiff(server, local, key);
    for (int32_t i : diff.aInBNot) {
        GroupDB::InsertOrReplace(server[size_t(i)]);
        listener->OnJoinedGroupAdded.Invoke(server[size_t(i)]);
    }
    // These indexes point into the local list, unlike the other two sets, which point into the
    // server list. Members and paging state go with the group, or they would remain without an
    // owner.
    for (int32_t i : diff.bInANot) {
        const LocalGroup& g = local[size_t(i)];
        GroupDB::DeleteItem(g);
        GroupDB::DeleteAllMembers(g.GroupID.value_or(""));
        pagedKeys_.erase(g.GroupID.value_or(""));
        listener->OnJoinedGroupDeleted.Invoke(g);
    }
    for (int32_t i : diff.changes) {
        GroupDB::UpdateItem(server[size_t(i)]);
        listener->OnGroupInfoChanged.Invoke(server[size_t(i)]);
    }
}

void Group::ReconcileMembers(const std::string& groupId, const std::vector<sw::GroupMemberFullInfo>& list,
                             std::unordered_set<std::string>* seen, bool storeUsers) {
    // User records are stored before the member events are raised, so a listener can look up the
    // profile of a new member. OnSync passes false because it has already stored the users of all
    // groups in one batch.
    if (UsersInterface* users = Users(); users && storeUsers) users->UpdateUserInfos(list);
    std::vector<LocalGroupMember> server;
    server.reserve(list.size());
    for (const auto& m : list) server.push_back(GroupConvert::ServerDataToLocal(m));
    std::function<std::string(const LocalGroupMember&)> key = MemberKey;
    server = WSUtils::DistinctByKey(std::move(server), key, "group members");
    std::vector<LocalGroupMember> local = GroupDB::GetGroupMemberListByGroupID(groupId);
    // Added and changed entries index the server list; deleted ones index the local list.
    auto diff = WSUtils::CheckDiff(server, local, key);
    DbInterface& db = SocialSdk::Db();
    std::vector<LocalGroupMember> added, deleted, changed;
    for (int32_t i : diff.aInBNot) added.push_back(server[size_t(i)]);
    // A null seen means the list is complete, so a stored member missing from it has left. With a
    // set, the list is one page and absence proves nothing; deletion then waits for
    // DeleteMembersNotIn.
    if (!seen)
        for (int32_t i : diff.bInANot) deleted.push_back(local[size_t(i)]);
    for (int32_t i : diff.changes) changed.push_back(server[size_t(i)]);
    // One transaction per kind, then the events in order.
    db.InsertOrReplaceAll(added);
    db.DeleteAll(deleted);
    db.InsertOrReplaceAll(changed);
    for (const auto& m : added) listener->OnGroupMemberAdded.Invoke(m);
    for (const auto& m : deleted) listener->OnGroupMemberDeleted.Invoke(m);
    for (const auto& m : changed) listener->OnGroupMemberChanged.Invoke(m);
    // Record the whole page, unchanged members included. If just the added and changed ones were
    // noted, the final clean-up would delete every member whose row was already up to date.
    if (seen)
        for (const auto& m : server) seen->insert(m.Id());
}

void Group::DeleteMembersNotIn(const std::string& groupId, const std::unordered_set<std::string>& keep) {
    // Closes a paged sync: keep is the union of the ids from its pages. Stored members 1, 2 and 3
    // with 1 and 3 in keep lose member 2. The events follow the single delete, so listeners see
    // the final rows.
    std::vector<LocalGroupMember> deleted;
    for (auto& m : GroupDB::GetGroupMemberListByGroupID(groupId))
        if (!keep.count(m.Id())) deleted.push_back(std::move(m));
    SocialSdk::Db().DeleteAll(deleted);
    for (const auto& m : deleted) listener->OnGroupMemberDeleted.Invoke(m);
}

void Group::ReplaceApplications(const std::vector<sw::GroupRequest>& list) {
    // The list is taken as complete and the stored applications are replaced by it, without added
    // or removed events for single rows. The red dot is the signal that follows.
    if (UsersInterface* users = Users()) users->UpdateUserInfos(list);
    std::vector<LocalAdminGroupRequest> rows;
    rows.reserve(list.size());
    for (const auto& r : list) rows.push_back(GroupConvert::ServerDataToLocal(r));
    std::function<std::string(const LocalAdminGroupRequest&)> key = [](const LocalAdminGroupRequest& r) { return r.Id(); };
    rows = WSUtils::DistinctByKey(std::move(rows), key, "group applications");
    SocialSdk::Db().ReplaceAll(rows);
    // The applications were replaced: the marker follows them.
    CheckRedGuildApplication();
}

// Routes

void Group::OnSync(const sw::GeneralMsgData& msg) {
    auto sync = ParseSocial<sw::SyncGroupResp>(msg.data());
    std::vector<const sw::GroupInfo*> groups;
    // The pointers refer into the parsed message, so sync must stay alive and unmodified while
    // groups is in use.
    for (const auto& entry : sync.grouplist()) groups.push_back(&entry.groupinfo());
    // The whole sync is one commit: the store never holds half of it.
    SocialSdk::Db().RunInTransaction([&] {
        UpdateRoles(groups);
        ReconcileJoinedGroups(groups);
        // Every member's user record first, in one batch, then each group's members.
        std::vector<sw::GroupMemberFullInfo> everyone;
        for (const auto& entry : sync.grouplist())
            everyone.insert(everyone.end(), entry.memberlist().begin(), entry.memberlist().end());
        if (UsersInterface* users = Users()) users->UpdateUserInfos(everyone);
        for (const auto& entry : sync.grouplist()) {
            // This member list is complete and supersedes a paged sync in progress. Leftover ids
            // from that sync must not decide later deletions.
            pagedKeys_.erase(entry.groupinfo().groupid());
            ReconcileMembers(entry.groupinfo().groupid(), ToVector(entry.memberlist()), nullptr, false);
        }
        ReplaceApplications(ToVector(sync.groupmanagerequestlist()));
    });
    // Reported after the transaction has returned, so the host hears that the topic is ready when
    // the synced data is already in the store.
    if (SocialSdk::EventAddTopicFinish) SocialSdk::EventAddTopicFinish(Topics::TopicGroup);
}

void Group::OnApplicationList(const sw::GeneralMsgData& msg) {
    auto resp = ParseSocial<sw::GetGroupApplicationListResp>(msg.data());
    ReplaceApplications(ToVector(resp.grouprequestlist()));
}

void Group::OnJoinedList(const sw::GeneralMsgData& msg) {
    auto resp = ParseSocial<sw::GetJoinedGroupListResp>(msg.data());
    // Groups and roles are brought up to date, but the reply brings no members. A newly joined
    // group has to get them from a separate member list request, as HandleTips does.
    std::vector<const sw::GroupInfo*> groups;
    for (const auto& g : resp.grouplist()) groups.push_back(&g);
    UpdateRoles(groups);
    ReconcileJoinedGroups(groups);
}

void Group::OnAllMemberList(const sw::GeneralMsgData& msg) {
    auto resp = ParseSocial<sw::GetGroupMemberListResp>(msg.data());
    // The full list makes the collected pages obsolete. ReconcileMembers is then called without a
    // seen set, so members missing from the reply are deleted at once.
    pagedKeys_.erase(resp.groupid());
    ReconcileMembers(resp.groupid(), ToVector(resp.memberlist()));
    listener->OnGroupAllMemberList.Invoke(resp.groupid());
}

void Group::OnMemberPage(const sw::GeneralMsgData& msg) {
    auto resp = ParseSocial<sw::MemberListByPageResp>(msg.data());
    const std::string& groupId = resp.groupid();
    if (resp.errcode() != Constant::Success) {
        pagedKeys_.erase(groupId);  // the sync ends; nothing is deleted on a partial list
        return;
    }
    const bool paged = resp.has_pagination();
    const int32_t page = paged ? resp.pagination().page() : 1;
    // A reply without pagination counts as page 1 and as the last one. For 120 members at 50 per
    // page there are three pages: pages 1 and 2 each request the next, and page 3 starts the
    // clean-up.
    const bool last = !paged || page >= resp.pagination().totalpage();
    if (page <= 1) pagedKeys_.erase(groupId);  // a new paged sync of the group
    // The index operator creates an empty set on the first page and finds the same set again on
    // later ones. That is how ids accumulate between separate replies.
    std::unordered_set<std::string>& seen = pagedKeys_[groupId];
    ReconcileMembers(groupId, ToVector(resp.memberlist()), &seen);
    if (last) {
        // Take the ids out before erasing the entry, since seen is a reference to it and dangles
        // afterwards. Erasing first also means the paging state is finished before the delete
        // events reach listeners.
        std::unordered_set<std::string> keep = std::move(seen);
        pagedKeys_.erase(groupId);
        DeleteMembersNotIn(groupId, keep);
    }
    // Raised after each page that was stored, not just the last, so a listener can show members as
    // they come in and must expect repeated calls for one group.
    listener->OnGroupAllMemberList.Invoke(groupId);
    if (!last) SyncGroupMemberPageListByGroupID(groupId, page + 1, PageListLimit());
}

void Group::OnGroupInfo(const sw::GeneralMsgData& msg) {
    auto resp = ParseSocial<sw::GetGroupsInfoResp>(msg.data());
    if (!resp.has_groupinfo()) {
        // Listeners are told about a reply without a group too, with a null group and no members,
        // so a waiting caller is not left without an answer.
        listener->OnGroupInfoReq.Invoke(nullptr, std::nullopt);
        return;
    }
    auto full = std::make_shared<LocalGroupFull>();
    full->LocalGroup = GroupConvert::ServerDataToLocal(resp.groupinfo());
    const std::string id = full->LocalGroup.GroupID.value_or("");
    full->GroupRoleList = GroupConvert::ServerDataToLocal(
        id, resp.groupinfo().has_grouprole() ? &resp.groupinfo().grouprole() : nullptr);
    std::vector<LocalGroupMember> members;
    for (const auto& m : resp.memberlist()) members.push_back(GroupConvert::ServerDataToLocal(m));
    if (UsersInterface* users = Users()) {
        users->UpdateUserInfos(ToVector(resp.memberlist()));
        for (const auto& m : resp.memberlist()) users->UpdateUserInfoEx(m.userinfo());
    }
    // The result goes to the info caches, not the joined group rows, so looking at a foreign group
    // does not make it appear joined. The caches are filled first because the listener is handed
    // the group loaded back from them.
    GroupDB::SaveGroupInfoCache(full->LocalGroup, full->GroupRoleList);
    GroupDB::SaveGroupMemberInfoCache(members);
    listener->OnGroupInfoReq.Invoke(GroupDB::LoadGroupInfoCache(id), members);
}

void Group::OnRecommend(const sw::GeneralMsgData& msg, bool clan) {
    auto resp = ParseSocial<sw::RecommendGroupsResp>(msg.data());
    // Recommendations are converted and passed on without being stored. An empty reply still
    // raises the event, with an empty list.
    std::vector<LocalGroup> list;
    for (const auto& g : resp.groupinfolist()) list.push_back(GroupConvert::ServerDataToLocal(g));
    if (clan) listener->OnGroupClanRecommendResp.Invoke(list);
    else listener->OnGroupTeamRecommendResp.Invoke(list);
}

void Group::OnSearch(const sw::GeneralMsgData& msg) {
    auto resp = ParseSocial<sw::SearchGroupsResp>(msg.data());
    std::vector<LocalGroup> list;
    for (const auto& g : resp.groupinfolist()) list.push_back(GroupConvert::ServerDataToLocal(g));
    listener->OnGroupSearchResp.Invoke(resp.grouptype(), list);
}

void Group::OnMemberRoleUpdate(const sw::GeneralMsgData& msg) {
    auto update = ParseSocial<sw::MemberRoleUpdateMsg>(msg.data());
    if (!update.has_changeuser()) {
        engine::Log::Warning("group.member.role.update rejected: changeUser absent");
        return;
    }
    if (UsersInterface* users = Users()) users->UpdateUserInfos(update.changeuser());
    UpdateMemberImmediately(update.changeuser());
}

// The payload is wrapped twice: the outer message yields a tip with a type code and a detail blob,
// and HandleTips parses the blob according to that code.
void Group::OnNotification(const sw::GeneralMsgData& msg) { HandleTips(ParseSocial<sw::TipsComm>(msg.data())); }

void Group::ApplicationEvent(const LocalAdminGroupRequest& request) {
    // The stored result decides the event, not the code of the tip. Anything other than 1 and -1,
    // such as the unhandled value 0, is reported as a new application.
    if (request.HandleResult == 1) listener->OnGroupApplicationAccepted.Invoke(request);
    else if (request.HandleResult == -1) listener->OnGroupApplicationRejected.Invoke(request);
    else listener->OnGroupApplicationAdded.Invoke(request);
}

// Dispatches one tip by its code. Most cases check required nested records first, then write the
// store, then raise events. Tips about the current user are often handled differently from those
// about others, which is why the own id is read up front.
void Group::HandleTips(const sw::TipsComm& tips) {
    const int32_t code = tips.tipstype();
    const std::string& detail = tips.detail();
    const std::string self = SocialHelper::UserId();
    switch (code) {
        case Constant::GroupCreatedNotification: {
            auto t = ParseSocial<sw::GroupCreatedTips>(detail);
            if (!t.has_group()) return Rejected(code, "group");
            LocalGroup g = GroupConvert::ServerDataToLocal(t.group());
            GroupDB::InsertOrReplace(g);
            UpdateRoles({&t.group()});
            pagedKeys_.erase(t.group().groupid());
            // The tip's member list counts as complete, so no seen set is passed. Group, roles and
            // members are all stored before the joined event, and a listener can read them from
            // inside it.
            ReconcileMembers(t.group().groupid(), ToVector(t.memberlist()));
            listener->OnJoinedGroupAdded.Invoke(g);
            return;
        }
        case Constant::GroupInfoSetNotification: {
            auto t = ParseSocial<sw::GroupInfoSetTips>(detail);
            if (!t.has_group()) return Rejected(code, "group");
            LocalGroup g = GroupConvert::ServerDataToLocal(t.group());
            GroupDB::InsertOrReplace(g);
            listener->OnGroupInfoChanged.Invoke(g);
            return;
        }
        case Constant::JoinGroupApplicationNotification: {
            auto t = ParseSocial<sw::JoinGroupApplicationTips>(detail);
            if (!t.has_grouprequest() || !t.grouprequest().has_userinfo()) return Rejected(code, "groupRequest.userInfo");
            // The user's own application comes back as a tip as well; it is not one for this user
            // to handle, so it neither enters the store nor lights the red dot.
            if (t.grouprequest().userinfo().userid() == self) return;
            LocalAdminGroupRequest r = GroupConvert::ServerDataToLocal(t.grouprequest());
            GroupDB::InsertOrReplace(r);
            if (UsersInterface* users = Users()) users->UpdateUserInfos(t.grouprequest());
            listener->OnGroupApplicationAdded.Invoke(r);
            CheckRedGuildApplication();
            return;
        }
        case Constant::MemberQuitNotification: {
            auto t = ParseSocial<sw::MemberQuitTips>(detail);
            // When the current user has quit, the whole group goes with its members, and a recount
            // would have no group to update. For anyone else one row is deleted and the count is
            // refreshed.
            if (t.userid() == self) {
                DeleteJoinedGroupImmediately(t.groupid());
            } else {
                DeleteMemberImmediately(t.groupid(), t.userid());
                UpdateMemberCount(t.groupid());
            }
            return;
        }
        case Constant::GroupApplicationAcceptedNotification:
        case Constant::GroupApplicationRejectedNotification: {
            auto t = ParseSocial<sw::GroupApplicationRespTips>(detail);
            if (!t.has_grouprequest() || !t.grouprequest().has_userinfo()) return Rejected(code, "groupRequest.userInfo");
            LocalAdminGroupRequest r = GroupConvert::ServerDataToLocal(t.grouprequest());
            GroupDB::InsertOrReplace(r);
            // Both codes share this path, and the handled result in the row selects the accepted
            // or rejected event. The red dot is recomputed afterwards, since this application may
            // have been the last one open.
            ApplicationEvent(r);
            CheckRedGuildApplication();
            return;
        }
        case Constant::GroupOwnerTransferredNotification: {
            auto t = ParseSocial<sw::GroupOwnerTransferredTips>(detail);
            if (!t.has_newgroupowner()) return Rejected(code, "newGroupOwner");
            const std::string newOwner = t.newgroupowner().userinfo().userid();
            std::optional<LocalGroup> g = GroupDB::GetJoinedGroup(t.groupid());
            // The group may not be stored; the member rows are still written, and the info event
            // below then carries an empty optional.
            if (g) {
                g->OwnerUserID = newOwner;
                GroupDB::InsertOrReplace(*g);
            }
            std::optional<LocalGroupMember> op;
            if (t.has_opuser()) {
                op = GroupConvert::ServerDataToLocal(t.opuser());
                GroupDB::InsertOrReplace(*op);
            }
            LocalGroupMember owner = GroupConvert::ServerDataToLocal(t.newgroupowner());
            GroupDB::InsertOrReplace(owner);
            // A new owner now has applications to handle, so the list is requested from the
            // server.
            if (newOwner == self) SyncGroupAdminApplicationList();
            listener->OnGroupInfoChanged.Invoke(g);
            if (op) listener->OnGroupMemberChanged.Invoke(*op);
            listener->OnGroupMemberChanged.Invoke(owner);
            return;
        }
        case Constant::MemberKickedNotification: {
            auto t = ParseSocial<sw::MemberKickedTips>(detail);
            // Look for the current user in the whole list before deleting anyone. With the list a,
            // self, b the group is removed as a unit and no member events are raised for a or b.
            for (const auto& id : t.kickeduserlist()) {
                if (id == self) {
                    DeleteJoinedGroupImmediately(t.groupid());
                    return;
                }
            }
            for (const auto& id : t.kickeduserlist()) DeleteMemberImmediately(t.groupid(), id);
            // Recount once after the loop, so kicking three members causes at most one change of
            // the group's count.
            UpdateMemberCount(t.groupid());
            return;
        }
        case Constant::MemberAddedNotification: {
            auto t = ParseSocial<sw::MemberAddedTips>(detail);
            // If the current user is among the added members, the group is new to this client and
            // the tip alone cannot fill it. The joined list and the first member page are
            // requested instead, and their handlers do the storing.
            for (const auto& m : t.inviteduserlist()) {
                if (m.userinfo().userid() == self) {
                    SyncGroupJoinedList();
                    SyncGroupMemberPageListByGroupID(t.groupid(), 1, PageListLimit());
                    return;
                }
            }
            for (const auto& m : t.inviteduserlist()) AddMemberImmediately(m);
            if (UsersInterface* users = Users()) users->UpdateUserInfos(ToVector(t.inviteduserlist()));
            UpdateMemberCount(t.groupid());
            return;
        }
        case Constant::MemberEnterNotification: {
            auto t = ParseSocial<sw::MemberEnterTips>(detail);
            if (!t.has_entrantuser()) return Rejected(code, "entrantUser");
            // Same rule as for added members: the user's own entry triggers a sync of the group,
            // while another person's entry adds a single row.
            if (t.entrantuser().userinfo().userid() == self) {
                SyncGroupJoinedList();
                SyncGroupMemberPageListByGroupID(t.groupid(), 1, PageListLimit());
                return;
            }
            if (UsersInterface* users = Users()) users->UpdateUserInfos(t.entrantuser());
            AddMemberImmediately(t.entrantuser());
            UpdateMemberCount(t.groupid());
            return;
        }
        case Constant::GroupDismissedNotification: {
            auto t = ParseSocial<sw::GroupDismissedTips>(detail);
            if (!t.has_group()) return Rejected(code, "group");
            DeleteJoinedGroupImmediately(t.group().groupid());
            return;
        }
        // Three codes carry the same message, and the new role is part of the member record, so
        // one update covers promotion, demotion and other changes.
        case Constant::GroupMemberInfoSetNotification:
        case Constant::GroupMemberSetToAdminNotification:
        case Constant::GroupMemberSetToOrdinaryUserNotification: {
            auto t = ParseSocial<sw::GroupMemberInfoSetTips>(detail);
            if (!t.has_changeduser()) return Rejected(code, "changedUser");
            if (UsersInterface* users = Users()) users->UpdateUserInfos(t.changeduser());
            UpdateMemberImmediately(t.changeduser());
            return;
        }
        case Constant::GroupBeInvitedNotification: {
            auto t = ParseSocial<sw::BeInvitedToGroupTips>(detail);
            if (!t.has_group() || !t.has_fromuser()) return Rejected(code, t.has_group() ? "fromUser" : "group");
            LocalGroupInvite invite = GroupConvert::ServerDataToLocal(t);
            // Pushed onto the stack that PopGroupInvites empties from the same end. The invite is
            // stored before the event, so a listener may pop it right away.
            GroupDB::GroupInvites().push_back(invite);
            listener->OnGroupBeInvited.Invoke(invite);
            return;
        }
        case Constant::GroupInviteRespNotification: {
            auto t = ParseSocial<sw::MemberBeInvitedToGroupTips>(detail);
            if (!t.has_inviteuser()) return Rejected(code, "inviteUser");
            // Tells the inviting side how the invitation ended. A result other than 1 or -1 raises
            // no event, and nothing is stored in either case.
            if (t.handleresult() == -1) listener->OnGroupInviteRejected.Invoke(t.groupid(), t.inviteuser().userid());
            else if (t.handleresult() == 1) listener->OnGroupInviteAccepted.Invoke(t.groupid(), t.inviteuser().userid());
            return;
        }
        case Constant::GroupMuteSwitchNotification:
        case Constant::GroupInviteSwitchNotification:
        case Constant::GroupRecommendSwitchNotification: {
            auto t = ParseSocial<sw::GroupSwitchTips>(detail);
            std::optional<LocalGroup> g = GroupDB::GetJoinedGroup(t.groupid());
            // A switch belongs to a stored group; for an unknown one there is no row to change, so
            // the tip is dropped without an event.
            if (!g) return;
            if (code == Constant::GroupMuteSwitchNotification) g->MuteSwitch = t.switch_();
            else if (code == Constant::GroupInviteSwitchNotification) g->InviteSwitch = t.switch_();
            else g->RecommendSwitch = t.switch_();
            GroupDB::InsertOrReplace(*g);
            // Two events follow one change: the specific one for code that watches switches, then
            // the general one for code that redraws the group from any change.
            listener->OnGroupSwitchChanged.Invoke(*g);
            listener->OnGroupInfoChanged.Invoke(g);
            return;
        }
        case Constant::GroupRoleAdded:
        case Constant::GroupRoleUpdated: {
            // GroupRoleAddedTips and GroupRoleUpdateTips share their fields.
            auto t = ParseSocial<sw::GroupRoleAddedTips>(detail);
            LocalGroupRole role = GroupConvert::ServerDataToLocal(t.groupid(), t.roleinfo());
            // Adding and updating write the row in the same way, so an update for a role that was
            // never stored creates it. The code then selects just the event.
            GroupDB::InsertOrReplace(role);
            if (code == Constant::GroupRoleAdded) listener->OnGroupRoleAdded.Invoke(role);
            else listener->OnGroupRoleUpdate.Invoke(role);
            return;
        }
        default:
            return;  // 1512 to 1515, 1526 and every other kind are ignored
    }
}

}  // namespace Com::Vantor::SocialSdk
