/*
 * Treats RolePower as a set of 32 flags and finds display texts for roles and permissions.
 * Permission numbers become masks through Bit, which the query and the change share, so both agree
 * on the flag. Role names fall back from the record's own name to a localised built-in one.
 */
#include "social/group/GroupRoleUtil.h"

#include "social/group/GroupTypes.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/SocialSdk.h"
#include "social/sdk/UsersInterface.h"

namespace Com::Vantor::SocialSdk {

bool GroupRoleUtil::QueryPermission(const LocalGroupRole& role, int32_t permission) {
    // With RolePower 5, permissions 0 and 2 are granted and 1 is not.
    return (role.RolePower & Bit(permission)) != 0;
}

// Changes only the record passed in; storing it is left to the caller. Enabling 1 on RolePower 5
// gives 7, and disabling 0 then gives 6.
void GroupRoleUtil::ModifyPermission(LocalGroupRole& role, int32_t permission, bool enabled) {
    if (enabled) role.RolePower |= Bit(permission);
    else role.RolePower &= ~Bit(permission);
}

std::string GroupRoleUtil::GetRoleName(const LocalGroupRole* role) {
    if (!role) return {};
    if (role->RoleName && !role->RoleName->empty()) return *role->RoleName;
    return GetRoleName(role->RoleId);
}

std::string GroupRoleUtil::GetRoleName(const social_sdk_ws::RoleInfo& role) {
    if (!role.rolename().empty()) return role.rolename();
    return GetRoleName(role.roleid());
}

std::string GroupRoleUtil::GetRoleName(int32_t roleId) {
    switch (roleId) {
        case GroupRoleType::GroupOwner: return SocialSdk::Localization().Get("group_owner");
        case GroupRoleType::GroupManager: return SocialSdk::Localization().Get("group_manager");
        case GroupRoleType::GroupMember: return SocialSdk::Localization().Get("group_member");
        // GroupCustom (101) also ends here, so a custom role shows only the name it carries.
        default: return {};
    }
}

std::vector<int32_t> GroupRoleUtil::GetEditablePermissions() {
    return {GroupRolePerm::GroupApplication, GroupRolePerm::GroupKick, GroupRolePerm::GroupMemberRoleModify,
            GroupRolePerm::GroupInfoModify};
}

std::string GroupRoleUtil::GetPermName(int32_t permission) {
    // Permission 2 looks up "guild_permission_name_2".
    return SocialSdk::Localization().Get("guild_permission_name_" + std::to_string(permission));
}

std::string GroupRoleUtil::GetPermDescription(int32_t permission) {
    return SocialSdk::Localization().Get("guild_permission_desc_" + std::to_string(permission));
}

}  // namespace Com::Vantor::SocialSdk
