#pragma once
// A group the player belongs to: the joined-group table "LocalGroup", keyed by GroupID.
#include <cstdint>
#include <string>

#include "engine/base/Reflection.h"

namespace Com::Vantor::SocialSdk {

struct LocalGroup {
    std::string GroupID;
    std::string GroupName;
    std::string Notification;
    std::string Introduction;
    std::string FaceURL;
    std::string OwnerUserID;
    uint32_t CreateTime = 0;
    uint32_t MemberCount = 0;
    std::string Ex;
    int32_t Status = 0;
    std::string CreatorUserID;
    int32_t GroupType = 0;
    int32_t MuteSwitch = 0;
    int32_t InviteSwitch = 0;
    int32_t RecommendSwitch = 0;
    int32_t NeedVerification = 0;
    std::string Lang;
    int32_t PveLimit = 0;
    int32_t ServerID = 0;
    std::string ExtInfo;
    int64_t JoinTime = 0;
    std::string Verification_Content;
    int32_t OldGroupID = 0;
    friend bool operator==(const LocalGroup&, const LocalGroup&) = default;
};
ENGINE_REFLECT(LocalGroup, ENGINE_PROP(GroupID).PrimaryKey(), ENGINE_PROP(GroupName), ENGINE_PROP(Notification),
               ENGINE_PROP(Introduction), ENGINE_PROP(FaceURL), ENGINE_PROP(OwnerUserID), ENGINE_PROP(CreateTime),
               ENGINE_PROP(MemberCount), ENGINE_PROP(Ex), ENGINE_PROP(Status), ENGINE_PROP(CreatorUserID),
               ENGINE_PROP(GroupType), ENGINE_PROP(MuteSwitch), ENGINE_PROP(InviteSwitch), ENGINE_PROP(RecommendSwitch),
               ENGINE_PROP(NeedVerification), ENGINE_PROP(Lang), ENGINE_PROP(PveLimit), ENGINE_PROP(ServerID),
               ENGINE_PROP(ExtInfo), ENGINE_PROP(JoinTime), ENGINE_PROP(Verification_Content), ENGINE_PROP(OldGroupID))

}  // namespace Com::Vantor::SocialSdk
