/*
 * Answers group queries from two separate places, the rows in SocialSdk::Db and the in-memory
 * caches, and copies nothing between them, so a caller that needs both up to date must write both.
 * Members and roles are looked up by the joined keys that LocalGroup.cpp builds. Protobuf data
 * enters the caches through the pointer overloads of the Save methods, which convert it with
 * GroupConvert first. The Load methods and the GetGroupRole overload taking a user id see only
 * what was saved that way or as Local records.
 */
#include "social/group/GroupDB.h"

#include "social/group/GroupConvert.h"
#include "social/protocol/SocialProto.h"

namespace Com::Vantor::SocialSdk {

std::vector<LocalGroup> GroupDB::GetJoinedGroupList() { return SocialSdk::Db().Query<LocalGroup>().ToList(); }

std::optional<LocalGroup> GroupDB::GetJoinedGroup(const std::string& groupId) {
    return SocialSdk::Db().Get<LocalGroup>(groupId);
}

std::optional<LocalGroup> GroupDB::GetJoinedGroupByType(int32_t groupType) {
    // No order is given, so with several groups of one type nothing here decides which one is
    // returned; GetJoinedGroupListByType gives them all.
    return SocialSdk::Db().Query<LocalGroup>().Where("GroupType", groupType).FirstOrDefault();
}

std::vector<LocalGroup> GroupDB::GetJoinedGroupListByType(int32_t groupType) {
    return SocialSdk::Db().Query<LocalGroup>().Where("GroupType", groupType).ToList();
}

std::vector<LocalGroupMember> GroupDB::GetGroupMemberListByGroupID(const std::string& groupId) {
    return SocialSdk::Db().Query<LocalGroupMember>().Where("GroupID", groupId).ToList();
}

int32_t GroupDB::GetGroupMemberCount(const std::string& groupId) {
    return int32_t(SocialSdk::Db().Query<LocalGroupMember>().Where("GroupID", groupId).Count());
}

std::optional<LocalGroupMember> GroupDB::GetGroupMemberInfo(const std::string& groupId, const std::string& userId) {
    // The primary key is the joined id, so group "g1" and user "u7" are found as "g1_u7" without a
    // filter.
    return SocialSdk::Db().Get<LocalGroupMember>(LocalGroupMember::GetId(groupId, userId));
}

bool GroupDB::IsGroupMember(const std::string& groupId, const std::string& userId) {
    // Looks at the stored rows; a member known only to MemberCacheDict does not count.
    return GetGroupMemberInfo(groupId, userId).has_value();
}

std::optional<LocalGroupRole> GroupDB::GetGroupRole(const std::string& groupId, int32_t roleId) {
    return SocialSdk::Db().Get<LocalGroupRole>(LocalGroupRole::GetId(groupId, roleId));
}

std::vector<LocalGroupRole> GroupDB::GetGroupRoleList(const std::string& groupId) {
    return SocialSdk::Db().Query<LocalGroupRole>().Where("GroupID", groupId).ToList();
}

engine::Dictionary<int32_t, LocalGroupRole> GroupDB::GetGroupRoleDict(const std::string& groupId) {
    engine::Dictionary<int32_t, LocalGroupRole> dict;
    for (auto& role : GetGroupRoleList(groupId)) dict.Set(role.RoleId, std::move(role));
    return dict;
}

std::vector<LocalAdminGroupRequest> GroupDB::GetAdminGroupApplication() {
    return SocialSdk::Db().Query<LocalAdminGroupRequest>().OrderBy("ReqTime").ToList();
}

std::vector<LocalAdminGroupRequest> GroupDB::GetAdminGroupApplicationByGroupID(const std::string& groupId,
                                                                               bool onlyUnhandled) {
    auto q = SocialSdk::Db().Query<LocalAdminGroupRequest>().Where("GroupID", groupId);
    // Narrows the query further, with 0 as the unhandled state.
    if (onlyUnhandled) q = q.Where("HandleResult", 0);
    return q.OrderBy("ReqTime").ToList();
}

std::vector<LocalAdminGroupRequest> GroupDB::GetAdminGroupApplicationByGroupType(GroupType groupType,
                                                                                 bool onlyUnhandled) {
    auto q = SocialSdk::Db().Query<LocalAdminGroupRequest>().Where("GroupType", int32_t(groupType));
    if (onlyUnhandled) q = q.Where("HandleResult", 0);
    return q.OrderBy("ReqTime").ToList();
}

void GroupDB::DeleteMember(const std::string& groupId, const std::string& userId) {
    SocialSdk::Db().DeletePrimaryKey<LocalGroupMember>(LocalGroupMember::GetId(groupId, userId));
}

void GroupDB::DeleteAllMembers(const std::string& groupId) {
    // Only this group's rows are read and deleted, unlike DeleteAllItem, which empties the whole
    // table. Cached members stay.
    SocialSdk::Db().DeleteAll(GetGroupMemberListByGroupID(groupId));
}

std::vector<LocalGroupInvite>& GroupDB::GroupInvites() {
    // Created on the first call and then kept for the life of the process. The reference lets
    // callers change the shared stack itself; a returned copy would lose their changes. The two
    // dictionaries below work the same way.
    static std::vector<LocalGroupInvite> invites;
    return invites;
}

engine::Dictionary<std::string, std::shared_ptr<LocalGroupFull>>& GroupDB::GroupCacheDict() {
    static engine::Dictionary<std::string, std::shared_ptr<LocalGroupFull>> dict;
    return dict;
}

engine::Dictionary<std::string, LocalGroupMember>& GroupDB::MemberCacheDict() {
    static engine::Dictionary<std::string, LocalGroupMember> dict;
    return dict;
}

void GroupDB::SaveGroupInfoCache(const social_sdk_ws::GroupInfo* info) {
    if (!info) return;
    LocalGroup group = GroupConvert::ServerDataToLocal(*info);
    const std::string id = group.GroupID.value_or("");
    // A missing role set becomes an empty list, not "roles unchanged": a cached group with three
    // roles, saved again without grouprole, ends up with none.
    SaveGroupInfoCache(group, GroupConvert::ServerDataToLocal(id, info->has_grouprole() ? &info->grouprole() : nullptr));
}

void GroupDB::SaveGroupInfoCache(const LocalGroup& group, const std::vector<LocalGroupRole>& roles) {
    const std::string id = group.GroupID.value_or("");
    // The held object is filled in place so that whoever got it from LoadGroupInfoCache sees the
    // new content; a new object would leave them with the old one.
    if (std::shared_ptr<LocalGroupFull>* held = GroupCacheDict().Find(id)) {
        (*held)->LocalGroup = group;
        (*held)->GroupRoleList = roles;
        return;
    }
    auto full = std::make_shared<LocalGroupFull>();
    full->LocalGroup = group;
    full->GroupRoleList = roles;
    GroupCacheDict().Set(id, std::move(full));
}

void GroupDB::SaveGroupMemberInfoCache(const social_sdk_ws::GroupMemberFullInfo* member) {
    if (!member) return;
    LocalGroupMember m = GroupConvert::ServerDataToLocal(*member);
    MemberCacheDict().Set(m.Id(), m);
}

void GroupDB::SaveGroupMemberInfoCache(const std::vector<LocalGroupMember>& members) {
    // Adds or replaces by id and removes nothing, so members absent from the list stay cached.
    for (const auto& m : members) MemberCacheDict().Set(m.Id(), m);
}

std::shared_ptr<LocalGroupFull> GroupDB::LoadGroupInfoCache(const std::string& groupId) {
    std::shared_ptr<LocalGroupFull>* held = GroupCacheDict().Find(groupId);
    // Hands out the cached object itself, so a caller's change to it reaches the cache. Null means
    // the group was not saved.
    return held ? *held : nullptr;
}

std::optional<LocalGroupMember> GroupDB::LoadGroupMemberInfoCache(const std::string& groupId, const std::string& userId) {
    // Must spell the key exactly as LocalGroupMember::GetId does, since the entries were saved
    // under Id().
    const LocalGroupMember* m = MemberCacheDict().Find(groupId + "_" + userId);
    if (!m) return std::nullopt;
    return *m;
}

std::optional<LocalGroupRole> GroupDB::GetGroupRole(const std::string& groupId, const std::string& userId) {
    auto group = LoadGroupInfoCache(groupId);
    auto member = LoadGroupMemberInfoCache(groupId, userId);
    // Both must have been cached beforehand; neither is fetched from the database here.
    if (!group || !member) return std::nullopt;
    for (const auto& role : group->GroupRoleList)
        if (role.RoleId == member->RoleLevel) return role;
    return std::nullopt;
}

// Database rows stay. A LocalGroupFull still held elsewhere lives on, but the next save of that
// group makes a new object and no longer updates the held one.
void GroupDB::ClearCaches() {
    GroupInvites().clear();
    GroupCacheDict().Clear();
    MemberCacheDict().Clear();
}

}  // namespace Com::Vantor::SocialSdk
