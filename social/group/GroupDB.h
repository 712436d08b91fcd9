#pragma once
// The group store: joined groups, their members and roles and the manager's applications in
// SocialSdk::Db (filters, order and counts run in the database), plus three process-wide caches
// (pending invitations, any group's information, any group's members). Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "social/group/GroupTypes.h"
#include "social/group/LocalGroup.h"
#include "social/sdk/DbInterface.h"
#include "social/sdk/SocialSdk.h"

namespace social_sdk_ws {
class GroupInfo;
class GroupMemberFullInfo;
}  // namespace social_sdk_ws

namespace Com::Vantor::SocialSdk {

class GroupDB {
public:
    static std::vector<LocalGroup> GetJoinedGroupList();
    static std::optional<LocalGroup> GetJoinedGroup(const std::string& groupId);
    static std::optional<LocalGroup> GetJoinedGroupByType(int32_t groupType);
    static std::vector<LocalGroup> GetJoinedGroupListByType(int32_t groupType);
    static std::vector<LocalGroupMember> GetGroupMemberListByGroupID(const std::string& groupId);
    static int32_t GetGroupMemberCount(const std::string& groupId);
    static std::optional<LocalGroupMember> GetGroupMemberInfo(const std::string& groupId, const std::string& userId);
    static bool IsGroupMember(const std::string& groupId, const std::string& userId);
    static std::optional<LocalGroupRole> GetGroupRole(const std::string& groupId, int32_t roleId);
    static std::vector<LocalGroupRole> GetGroupRoleList(const std::string& groupId);
    static engine::Dictionary<int32_t, LocalGroupRole> GetGroupRoleDict(const std::string& groupId);
    // Ascending by ReqTime.
    static std::vector<LocalAdminGroupRequest> GetAdminGroupApplication();
    static std::vector<LocalAdminGroupRequest> GetAdminGroupApplicationByGroupID(const std::string& groupId,
                                                                                 bool onlyUnhandled);
    static std::vector<LocalAdminGroupRequest> GetAdminGroupApplicationByGroupType(GroupType groupType, bool onlyUnhandled);

    static void InsertOrReplace(const LocalGroup& group) { SocialSdk::Db().InsertOrReplace(group); }
    static void InsertOrReplace(const LocalGroupMember& member) { SocialSdk::Db().InsertOrReplace(member); }
    static void InsertOrReplace(const LocalGroupRole& role) { SocialSdk::Db().InsertOrReplace(role); }
    static void InsertOrReplace(const LocalAdminGroupRequest& request) { SocialSdk::Db().InsertOrReplace(request); }
    // A record without a stored row stays unstored.
    static void UpdateItem(const LocalGroup& group) { SocialSdk::Db().UpdateItem(group); }
    static void UpdateItem(const LocalGroupMember& member) { SocialSdk::Db().UpdateItem(member); }
    static void DeleteItem(const LocalGroup& group) { SocialSdk::Db().DeleteItem(group); }
    static void DeleteItem(const LocalGroupMember& member) { SocialSdk::Db().DeleteItem(member); }
    static void DeleteMember(const std::string& groupId, const std::string& userId);
    static void DeleteAllMembers(const std::string& groupId);
    template <class T>
    static void DeleteAllItem() {
        SocialSdk::Db().DeleteAll<T>();
    }

    // Caches. GroupInvites is a stack: the newest invitation is at the back.
    static std::vector<LocalGroupInvite>& GroupInvites();
    static engine::Dictionary<std::string, std::shared_ptr<LocalGroupFull>>& GroupCacheDict();
    static engine::Dictionary<std::string, LocalGroupMember>& MemberCacheDict();
    static void SaveGroupInfoCache(const social_sdk_ws::GroupInfo* info);
    // An entry already cached keeps its LocalGroupFull object, its content replaced.
    static void SaveGroupInfoCache(const LocalGroup& group, const std::vector<LocalGroupRole>& roles);
    static void SaveGroupMemberInfoCache(const social_sdk_ws::GroupMemberFullInfo* member);
    static void SaveGroupMemberInfoCache(const std::vector<LocalGroupMember>& members);
    static std::shared_ptr<LocalGroupFull> LoadGroupInfoCache(const std::string& groupId);
    static std::optional<LocalGroupMember> LoadGroupMemberInfoCache(const std::string& groupId, const std::string& userId);
    // From the caches only: the cached group's role whose id is the cached member's RoleLevel.
    static std::optional<LocalGroupRole> GetGroupRole(const std::string& groupId, const std::string& userId);
    // Empties the caches (a new player, tests).
    static void ClearCaches();
};

}  // namespace Com::Vantor::SocialSdk
