/*
 * Copies group data field by field between protobuf messages and the Local records that the store
 * and the caches hold. Incoming messages go through the ServerDataToLocal overloads, chosen by
 * argument type; a group's roles are not part of LocalGroup, so GroupDB converts a GroupInfo and
 * its role set in two calls. LocalToServerData is the way back for a group alone. The functions
 * share no state and need no particular order.
 */
#include "social/group/GroupConvert.h"

#include "social/protocol/SocialProto.h"

namespace Com::Vantor::SocialSdk {

// An unset protobuf string reads as "", so the text fields come out empty and not null. A field
// added here needs its counterpart in LocalToServerData, and the compiler will not report a missed
// one.
LocalGroup GroupConvert::ServerDataToLocal(const social_sdk_ws::GroupInfo& g) {
    LocalGroup l;
    l.GroupID = g.groupid();
    l.GroupName = g.groupname();
    l.Notification = g.notification();
    l.Introduction = g.introduction();
    l.FaceURL = g.faceurl();
    l.OwnerUserID = g.owneruserid();
    l.CreateTime = g.createtime();
    l.MemberCount = g.membercount();
    l.Ex = g.ex();
    l.Status = g.status();
    l.CreatorUserID = g.creatoruserid();
    l.GroupType = g.grouptype();
    l.MuteSwitch = g.muteswitch();
    l.InviteSwitch = g.inviteswitch();
    l.RecommendSwitch = g.recommendswitch();
    l.NeedVerification = g.needverification();
    l.Lang = g.lang();
    l.PveLimit = g.pvelimit();
    l.ServerID = g.serverid();
    l.ExtInfo = g.extinfo();
    l.JoinTime = g.jointime();
    return l;
}

LocalGroupRole GroupConvert::ServerDataToLocal(const std::string& guildId, const social_sdk_ws::RoleInfo& role) {
    LocalGroupRole r;
    r.RoleId = role.roleid();
    r.RoleName = role.rolename();
    // LocalGroupRole::Id joins this with RoleId, so role 50 of two groups gets two different keys.
    r.GroupID = guildId;
    // A basepower of 4294967311, which is 2^32 + 15, leaves 15, so bits 0 to 3 are set.
    r.RolePower = static_cast<uint32_t>(static_cast<uint64_t>(role.basepower()));
    return r;
}

std::vector<LocalGroupRole> GroupConvert::ServerDataToLocal(const std::string& guildId,
                                                            const social_sdk_ws::GroupRole* roles) {
    std::vector<LocalGroupRole> out;
    if (!roles) return out;
    out.reserve(size_t(roles->roleinfo_size()));
    for (const auto& role : roles->roleinfo()) out.push_back(ServerDataToLocal(guildId, role));
    return out;
}

LocalGroupMember GroupConvert::ServerDataToLocal(const social_sdk_ws::GroupMemberFullInfo& m) {
    LocalGroupMember l;
    l.GroupID = m.groupid();
    l.JoinTime = m.jointime();
    l.JoinSource = m.joinsource();
    l.InviterUserID = m.inviteruserid();
    l.OperatorUserID = m.operatoruserid();
    l.Ex = m.ex();
    l.UserID = m.userinfo().userid();
    // Roles 50 and 99 in that order give 50, and the later one is dropped. The size check is
    // needed because roleinfos(0) on an empty list is out of range.
    l.RoleLevel = m.roleinfos_size() > 0 ? m.roleinfos(0).roleid() : 0;
    return l;
}

LocalGroupInvite GroupConvert::ServerDataToLocal(const social_sdk_ws::BeInvitedToGroupTips& tips) {
    LocalGroupInvite l;
    l.GroupID = tips.group().groupid();
    l.GroupName = tips.group().groupname();
    l.GroupType = tips.group().grouptype();
    l.GroupFaceURL = tips.group().faceurl();
    l.InviterUserID = tips.fromuser().userid();
    return l;
}

LocalAdminGroupRequest GroupConvert::ServerDataToLocal(const social_sdk_ws::GroupRequest& r) {
    LocalAdminGroupRequest l;
    l.HandleResult = r.handleresult();
    l.ReqMsg = r.reqmsg();
    l.HandleUserID = r.handleuserid();
    l.JoinSource = r.joinsource();
    l.InviterUserID = r.inviteruserid();
    // An unset groupinfo yields protobuf's default instance, so the group fields become empty or 0
    // without a null check.
    const auto& g = r.groupinfo();
    l.GroupID = g.groupid();
    l.CreatorUserID = g.creatoruserid();
    l.GroupName = g.groupname();
    l.Notification = g.notification();
    l.Introduction = g.introduction();
    l.Status = g.status();
    l.GroupType = g.grouptype();
    l.OwnerUserID = g.owneruserid();
    l.UserID = r.userinfo().userid();
    l.Ex = r.userinfo().ex();  // the applicant's text wins over the request's and the group's
    l.GroupFaceURL = g.faceurl();
    // GroupDB orders applications by this narrowed value.
    l.ReqTime = static_cast<int32_t>(r.reqtime());
    return l;
}

// The result carries no grouprole. Passed to GroupDB::SaveGroupInfoCache, it would replace the
// cached roles of that group with an empty list.
social_sdk_ws::GroupInfo GroupConvert::LocalToServerData(const LocalGroup& l) {
    social_sdk_ws::GroupInfo g;
    g.set_groupid(l.GroupID.value_or(""));
    g.set_groupname(l.GroupName.value_or(""));
    g.set_notification(l.Notification.value_or(""));
    g.set_introduction(l.Introduction.value_or(""));
    g.set_faceurl(l.FaceURL.value_or(""));
    g.set_owneruserid(l.OwnerUserID.value_or(""));
    g.set_createtime(l.CreateTime);
    g.set_membercount(l.MemberCount);
    g.set_ex(l.Ex.value_or(""));
    g.set_status(l.Status);
    g.set_creatoruserid(l.CreatorUserID.value_or(""));
    g.set_grouptype(l.GroupType);
    g.set_muteswitch(l.MuteSwitch);
    g.set_inviteswitch(l.InviteSwitch);
    g.set_recommendswitch(l.RecommendSwitch);
    g.set_needverification(l.NeedVerification);
    g.set_lang(l.Lang.value_or(""));
    g.set_pvelimit(l.PveLimit);
    g.set_serverid(l.ServerID);
    g.set_extinfo(l.ExtInfo.value_or(""));
    g.set_jointime(l.JoinTime);
    return g;
}

}  // namespace Com::Vantor::SocialSdk
