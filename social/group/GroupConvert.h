#pragma once
// Conversions between the group records of the social protocol and the local group records.
// Every conversion makes new records and leaves its input alone.
#include <string>
#include <vector>

#include "social/group/LocalGroup.h"

namespace social_sdk_ws {
class GroupInfo;
class RoleInfo;
class GroupRole;
class GroupMemberFullInfo;
class BeInvitedToGroupTips;
class GroupRequest;
}  // namespace social_sdk_ws

namespace Com::Vantor::SocialSdk {

class GroupConvert {
public:
    static LocalGroup ServerDataToLocal(const social_sdk_ws::GroupInfo& info);
    // RolePower is the low 32 bits of basePower; rolePower is not used.
    static LocalGroupRole ServerDataToLocal(const std::string& guildId, const social_sdk_ws::RoleInfo& role);
    // One role per entry; none for an absent role set.
    static std::vector<LocalGroupRole> ServerDataToLocal(const std::string& guildId, const social_sdk_ws::GroupRole* roles);
    // RoleLevel is the first role's id, 0 without roles.
    static LocalGroupMember ServerDataToLocal(const social_sdk_ws::GroupMemberFullInfo& member);
    static LocalGroupInvite ServerDataToLocal(const social_sdk_ws::BeInvitedToGroupTips& tips);
    static LocalAdminGroupRequest ServerDataToLocal(const social_sdk_ws::GroupRequest& request);
    // The 21 fields of the group map; a null string becomes "".
    static social_sdk_ws::GroupInfo LocalToServerData(const LocalGroup& group);
};

}  // namespace Com::Vantor::SocialSdk
