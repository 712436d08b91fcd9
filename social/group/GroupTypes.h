/*
 * Fixed numbers and keys that the group code compares with plain integers in records, so changing
 * a value breaks the match with data already stored or received.
 */
#pragma once
// Kinds of groups, built-in role ids, permission bits and relative-time localisation keys.
#include <cstdint>

namespace Com::Vantor::SocialSdk {

// GroupDB casts these to int32_t to filter on the GroupType column.
enum class GroupType : int32_t { Group = 0, Team = 1, Clan = 2, WorldChannel = 4 };

enum class GroupAvatarType : int32_t { country = 1, activity = 2, race = 3, other = 4 };

// Plain int32_t constants, so they compare with RoleId and work as switch labels without a cast.
struct GroupRoleType {
    static constexpr int32_t GroupOwner = 1;
    static constexpr int32_t GroupManager = 50;
    static constexpr int32_t GroupMember = 99;
    static constexpr int32_t GroupCustom = 101;
};

// Bit numbers of LocalGroupRole::RolePower.
enum class RolePowerType : int32_t {
    // The values are shift counts, not masks: a RolePower of 9 grants 0 and 3.
    GroupMangeApplication = 0,
    GroupMangeKick = 1,
    GroupMangeMemberChange = 2,
    GroupModInfo = 3,
    GroupModRole = 4,
    GroupInvite = 5,
};

// The permissions that may be edited per role.
struct GroupRolePerm {
    // These repeat bits 0 to 3 of RolePowerType and must stay equal to them.
    static constexpr int32_t GroupApplication = 0;
    static constexpr int32_t GroupKick = 1;
    static constexpr int32_t GroupMemberRoleModify = 2;
    static constexpr int32_t GroupInfoModify = 3;
};

struct LocalizationConst {
    static constexpr const char* key_just_now = "just_now";
    static constexpr const char* key_min_ago = "min_ago";
    static constexpr const char* key_hour_min_ago = "hour_min_ago";
    static constexpr const char* key_hour_ago = "hour_ago";
    static constexpr const char* key_day_hour_ago = "day_hour_ago";
    static constexpr const char* key_day_ago = "day_ago";
};

}  // namespace Com::Vantor::SocialSdk
