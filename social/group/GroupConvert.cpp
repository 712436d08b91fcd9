#include "social/group/GroupConvert.h"

#include "social/protocol/SocialProto.h"

namespace Com::Vantor::SocialSdk {

social_sdk_ws::GroupInfo GroupConvert::LocalToServerData(const LocalGroup& g) {
    social_sdk_ws::GroupInfo info;
    info.set_groupid(g.GroupID);
    info.set_groupname(g.GroupName);
    info.set_notification(g.Notification);
    info.set_introduction(g.Introduction);
    info.set_faceurl(g.FaceURL);
    info.set_owneruserid(g.OwnerUserID);
    info.set_createtime(g.CreateTime);
    info.set_membercount(g.MemberCount);
    info.set_ex(g.Ex);
    info.set_status(g.Status);
    info.set_creatoruserid(g.CreatorUserID);
    info.set_grouptype(g.GroupType);
    info.set_muteswitch(g.MuteSwitch);
    info.set_inviteswitch(g.InviteSwitch);
    info.set_recommendswitch(g.RecommendSwitch);
    info.set_needverification(g.NeedVerification);
    info.set_lang(g.Lang);
    info.set_pvelimit(g.PveLimit);
    info.set_serverid(g.ServerID);
    info.set_extinfo(g.ExtInfo);
    info.set_jointime(g.JoinTime);
    return info;
}

}  // namespace Com::Vantor::SocialSdk
