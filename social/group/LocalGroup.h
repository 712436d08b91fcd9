/*
 * Value types that carry group data between the social code and SQLite: the reflection lists at
 * the end name the columns, and typed database calls move rows through those descriptors.
 * LocalGroup is keyed by its own GroupID, while the other keyed records join two fields into a
 * text key, so those fields must be final before the key is first read. A new field has to be
 * added to its record's reflection list to be stored, and to the hand-written comparison, where
 * there is one, to count as a difference.
 */
#pragma once
// The group records of the local social database (joined groups, their members and roles, the
// applications the player handles as a manager) and two in-memory ones (invitations, a group
// with its roles). Strings may be null (std::nullopt, NULL in the table), which differs from "".
// Keyed records compute Id on first read from their fields and keep it in IdCache.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/db/SQLiteConnection.h"
#include "engine/base/Reflection.h"

namespace Com::Vantor::SocialSdk {

using NullableString = std::optional<std::string>;

// Numbers start at 0 and strings at null, so a default record is well defined before a row is read
// into it.
struct LocalGroup {
    NullableString GroupID;
    NullableString GroupName;
    NullableString Notification;
    NullableString Introduction;
    NullableString FaceURL;
    NullableString OwnerUserID;
    uint32_t CreateTime = 0;
    uint32_t MemberCount = 0;
    NullableString Ex;
    int32_t Status = 0;
    NullableString CreatorUserID;
    int32_t GroupType = 0;
    int32_t MuteSwitch = 0;
    int32_t InviteSwitch = 0;
    int32_t RecommendSwitch = 0;
    int32_t NeedVerification = 0;
    NullableString Lang;
    int32_t PveLimit = 0;
    int32_t ServerID = 0;
    NullableString ExtInfo;
    int64_t JoinTime = 0;
    NullableString Verification_Content;
    int32_t OldGroupID = 0;

    // Compares every field in declaration order, so a null Ex and an empty Ex make two groups
    // differ.
    friend bool operator==(const LocalGroup&, const LocalGroup&) = default;
};

// One row per group and user: the same user in two groups has two rows with different keys.
struct LocalGroupMember {
    // GroupID "_" UserID, computed on first read and kept.
    std::string Id() const;
    // Replaces the cached key without touching GroupID or UserID; the caller keeps the three
    // consistent.
    void SetId(const std::string& id) { IdCache = id; }
    // Static, so a row can be fetched or deleted by key without building a record: group 10 and
    // user 7 give 10_7.
    static std::string GetId(const NullableString& groupId, const NullableString& userId);

    // Mutable because the const Id() stores its result here; changing GroupID or UserID afterwards
    // does not refresh it.
    mutable NullableString IdCache;
    NullableString GroupID;
    NullableString UserID;
    int32_t RoleLevel = 0;
    int32_t JoinTime = 0;
    int32_t JoinSource = 0;
    NullableString InviterUserID;
    NullableString OperatorUserID;
    NullableString Ex;

    // Every field but Id and IdCache.
    friend bool operator==(const LocalGroupMember& a, const LocalGroupMember& b) {
        // Leaving the cache out matters: otherwise reading Id() on one of two equal members would
        // make them unequal.
        return a.GroupID == b.GroupID && a.UserID == b.UserID && a.RoleLevel == b.RoleLevel &&
               a.JoinTime == b.JoinTime && a.JoinSource == b.JoinSource && a.InviterUserID == b.InviterUserID &&
               a.OperatorUserID == b.OperatorUserID && a.Ex == b.Ex;
    }
};

struct LocalGroupRole {
    // "{GroupID}_{RoleId}", computed on first read and kept.
    std::string Id() const;
    void SetId(const std::string& id) { IdCache = id; }
    // Group 10 and role 3 give 10_3, so role numbers need to be unique only within their group.
    static std::string GetId(const NullableString& groupId, int32_t roleId);
    // A new role with the same fields, its key computed anew.
    LocalGroupRole Clone() const;

    // A copy of the struct takes this cached key along, so a plain copy given another RoleId would
    // keep the old key; Clone() is the way to a fresh one.
    mutable NullableString IdCache;
    NullableString GroupID;
    int32_t RoleId = 0;
    NullableString RoleName;
    // For example, 5 is binary 101 and grants types 0 and 2.
    uint32_t RolePower = 0;  // bit n grants RolePowerType n
    int32_t NotEditable = 0;

    friend bool operator==(const LocalGroupRole& a, const LocalGroupRole& b) {
        // Compares the whole power mask, so a single changed bit makes two roles differ.
        return a.GroupID == b.GroupID && a.RoleId == b.RoleId && a.RoleName == b.RoleName &&
               a.RolePower == b.RolePower && a.NotEditable == b.NotEditable;
    }
};

// One application, holding the group's details as well as the user's request and its handling, so
// it can be read without the LocalGroup row. The key has no time in it: a later application by the
// same user to the same group has the same key and replaces the row under InsertOrReplace.
struct LocalGroupRequest {
    // GroupID "_" UserID, computed on first read and kept.
    std::string Id() const;
    void SetId(const std::string& id) { IdCache = id; }
    static std::string GetId(const NullableString& groupId, const NullableString& userId);

    mutable NullableString IdCache;
    NullableString GroupID;
    NullableString CreatorUserID;
    NullableString GroupName;
    NullableString Notification;
    NullableString Introduction;
    NullableString GroupFaceURL;
    int32_t CreateTime = 0;
    int32_t Status = 0;
    int32_t GroupType = 0;
    NullableString OwnerUserID;
    int32_t MemberCount = 0;
    NullableString UserID;
    int32_t HandleResult = 0;
    NullableString ReqMsg;
    NullableString HandledMsg;
    int32_t ReqTime = 0;
    NullableString HandleUserID;
    int32_t HandledTime = 0;
    NullableString Ex;
    int32_t JoinSource = 0;
    NullableString InviterUserID;

    friend bool operator==(const LocalGroupRequest& a, const LocalGroupRequest& b) {
        // Includes the copied group details, so a changed group name alone makes two requests
        // differ.
        return a.GroupID == b.GroupID && a.CreatorUserID == b.CreatorUserID && a.GroupName == b.GroupName &&
               a.Notification == b.Notification && a.Introduction == b.Introduction &&
               a.GroupFaceURL == b.GroupFaceURL && a.CreateTime == b.CreateTime && a.Status == b.Status &&
               a.GroupType == b.GroupType && a.OwnerUserID == b.OwnerUserID && a.MemberCount == b.MemberCount &&
               a.UserID == b.UserID && a.HandleResult == b.HandleResult && a.ReqMsg == b.ReqMsg &&
               a.HandledMsg == b.HandledMsg && a.ReqTime == b.ReqTime && a.HandleUserID == b.HandleUserID &&
               a.HandledTime == b.HandledTime && a.Ex == b.Ex && a.JoinSource == b.JoinSource &&
               a.InviterUserID == b.InviterUserID;
    }
};

// The stored form: an application that reached the player as a manager of the group.
struct LocalAdminGroupRequest : LocalGroupRequest {};

// Keyed by the inviter, not the invited user: invitations to one group from two people stay apart,
// while a repeated one from the same person has the same key.
struct LocalGroupInvite {
    // GroupID "_" InviterUserID, computed on first read and kept.
    std::string Id() const;
    void SetId(const std::string& id) { IdCache = id; }
    static std::string GetId(const NullableString& groupId, const NullableString& inviterUserId);

    mutable NullableString IdCache;
    NullableString GroupID;
    NullableString GroupName;
    NullableString GroupFaceURL;
    int32_t GroupType = 0;
    NullableString InviterUserID;
};

struct LocalGroupFull {
    // The type is written with its full namespace because the member has the same name and would
    // otherwise change what LocalGroup means inside this struct.
    Com::Vantor::SocialSdk::LocalGroup LocalGroup;
    std::vector<LocalGroupRole> GroupRoleList;
};

// The key goes through the accessors, so writing a record computes a key not yet read, and loading
// one hands the stored text to SetId. IdCache is listed as a property of its own.
#define SOCIAL_GROUP_KEY(T) ENGINE_PROPERTY(Id, &T::Id, &T::SetId).PrimaryKey(), ENGINE_PROP(IdCache)
// GroupID is the primary key itself, so this record needs neither a composed key nor a cache.
ENGINE_REFLECT(LocalGroup, ENGINE_PROP(GroupID).PrimaryKey(), ENGINE_PROP(GroupName), ENGINE_PROP(Notification),
               ENGINE_PROP(Introduction), ENGINE_PROP(FaceURL), ENGINE_PROP(OwnerUserID), ENGINE_PROP(CreateTime),
               ENGINE_PROP(MemberCount), ENGINE_PROP(Ex), ENGINE_PROP(Status), ENGINE_PROP(CreatorUserID),
               ENGINE_PROP(GroupType), ENGINE_PROP(MuteSwitch), ENGINE_PROP(InviteSwitch), ENGINE_PROP(RecommendSwitch),
               ENGINE_PROP(NeedVerification), ENGINE_PROP(Lang), ENGINE_PROP(PveLimit), ENGINE_PROP(ServerID),
               ENGINE_PROP(ExtInfo), ENGINE_PROP(JoinTime), ENGINE_PROP(Verification_Content), ENGINE_PROP(OldGroupID))
ENGINE_REFLECT(LocalGroupMember, SOCIAL_GROUP_KEY(LocalGroupMember), ENGINE_PROP(GroupID).Attr(SQLite::Indexed{}),
               ENGINE_PROP(UserID).Attr(SQLite::Indexed{}), ENGINE_PROP(RoleLevel), ENGINE_PROP(JoinTime),
               ENGINE_PROP(JoinSource), ENGINE_PROP(InviterUserID), ENGINE_PROP(OperatorUserID), ENGINE_PROP(Ex))
ENGINE_REFLECT(LocalGroupRole, SOCIAL_GROUP_KEY(LocalGroupRole), ENGINE_PROP(GroupID).Attr(SQLite::Indexed{}),
               ENGINE_PROP(RoleId).Attr(SQLite::Indexed{}), ENGINE_PROP(RoleName), ENGINE_PROP(RolePower),
               ENGINE_PROP(NotEditable))
ENGINE_REFLECT(LocalGroupRequest, SOCIAL_GROUP_KEY(LocalGroupRequest), ENGINE_PROP(GroupID).Attr(SQLite::Indexed{}),
               ENGINE_PROP(CreatorUserID), ENGINE_PROP(GroupName), ENGINE_PROP(Notification), ENGINE_PROP(Introduction),
               ENGINE_PROP(GroupFaceURL), ENGINE_PROP(CreateTime), ENGINE_PROP(Status), ENGINE_PROP(GroupType),
               ENGINE_PROP(OwnerUserID), ENGINE_PROP(MemberCount), ENGINE_PROP(UserID), ENGINE_PROP(HandleResult),
               ENGINE_PROP(ReqMsg), ENGINE_PROP(HandledMsg), ENGINE_PROP(ReqTime), ENGINE_PROP(HandleUserID),
               ENGINE_PROP(HandledTime), ENGINE_PROP(Ex), ENGINE_PROP(JoinSource), ENGINE_PROP(InviterUserID))
inline void EngineReflect(::engine::RecordBuilder<LocalAdminGroupRequest>& b) {
    // The derived type gets its own name and takes its properties from the base, so a field added
    // to LocalGroupRequest is listed in one place.
    b.Name("LocalAdminGroupRequest").Base<LocalGroupRequest>();
}
// No indexed members here, unlike the stored records keyed by two fields.
ENGINE_REFLECT(LocalGroupInvite, SOCIAL_GROUP_KEY(LocalGroupInvite), ENGINE_PROP(GroupID), ENGINE_PROP(GroupName),
               ENGINE_PROP(GroupFaceURL), ENGINE_PROP(GroupType), ENGINE_PROP(InviterUserID))
#undef SOCIAL_GROUP_KEY

}  // namespace Com::Vantor::SocialSdk
