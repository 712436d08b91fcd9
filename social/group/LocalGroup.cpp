/*
 * Builds the text keys that identify members, roles, requests and invitations. Each static GetId
 * makes a key from its parts, and Id() keeps the result in IdCache after the first call, so the
 * key fields must be set before Id() is first used.
 */
#include "social/group/LocalGroup.h"

namespace Com::Vantor::SocialSdk {

namespace {
// A null part counts as "", so a null group with user "u1" gives "_u1".
std::string Join(const NullableString& a, const std::string& b) { return a.value_or("") + "_" + b; }
}  // namespace

std::string LocalGroupMember::GetId(const NullableString& groupId, const NullableString& userId) {
    return Join(groupId, userId.value_or(""));
}
std::string LocalGroupMember::Id() const {
    if (!IdCache) IdCache = GetId(GroupID, UserID);
    return *IdCache;
}

std::string LocalGroupRole::GetId(const NullableString& groupId, int32_t roleId) {
    return Join(groupId, std::to_string(roleId));
}
std::string LocalGroupRole::Id() const {
    if (!IdCache) IdCache = GetId(GroupID, RoleId);
    return *IdCache;
}
// IdCache is left out so that a clone given another GroupID or RoleId builds its own key.
LocalGroupRole LocalGroupRole::Clone() const {
    LocalGroupRole r;
    r.GroupID = GroupID;
    r.RoleId = RoleId;
    r.RoleName = RoleName;
    r.RolePower = RolePower;
    r.NotEditable = NotEditable;
    return r;
}

std::string LocalGroupRequest::GetId(const NullableString& groupId, const NullableString& userId) {
    return Join(groupId, userId.value_or(""));
}
std::string LocalGroupRequest::Id() const {
    if (!IdCache) IdCache = GetId(GroupID, UserID);
    return *IdCache;
}

std::string LocalGroupInvite::GetId(const NullableString& groupId, const NullableString& inviterUserId) {
    // Keyed by inviter, so invitations to one group from two users stay distinct.
    return Join(groupId, inviterUserId.value_or(""));
}
std::string LocalGroupInvite::Id() const {
    if (!IdCache) IdCache = GetId(GroupID, InviterUserID);
    return *IdCache;
}

}  // namespace Com::Vantor::SocialSdk
