#pragma once
// Reading and changing a role's permission bits, and the localised names of roles and
// permissions. Bits are taken modulo 32.
#include <cstdint>
#include <string>
#include <vector>

#include "social/group/LocalGroup.h"

namespace social_sdk_ws {
class RoleInfo;
}

namespace Com::Vantor::SocialSdk {

class GroupRoleUtil {
public:
    static bool QueryPermission(const LocalGroupRole& role, int32_t permission);
    static void ModifyPermission(LocalGroupRole& role, int32_t permission, bool enabled);
    // RoleName when neither null nor empty, else the built-in name of RoleId; "" for no role.
    static std::string GetRoleName(const LocalGroupRole* role);
    static std::string GetRoleName(const social_sdk_ws::RoleInfo& role);
    // "group_owner", "group_manager", "group_member" localised; "" for any other id.
    static std::string GetRoleName(int32_t roleId);
    static std::vector<int32_t> GetEditablePermissions();
    static std::string GetPermName(int32_t permission);
    static std::string GetPermDescription(int32_t permission);
    static uint32_t Bit(int32_t permission) { return uint32_t{1} << (uint32_t(permission) & 31u); }
};

}  // namespace Com::Vantor::SocialSdk
