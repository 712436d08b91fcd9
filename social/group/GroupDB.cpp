#include "social/group/GroupDB.h"

#include "social/sdk/DbInterface.h"
#include "social/sdk/SocialSdk.h"

namespace Com::Vantor::SocialSdk {

std::optional<LocalGroup> GroupDB::GetJoinedGroup(const std::string& groupId) { return SocialSdk::Db().Get<LocalGroup>(groupId); }

std::optional<LocalGroup> GroupDB::GetJoinedGroupByType(int32_t groupType) {
    return SocialSdk::Db().Query<LocalGroup>().Where("GroupType", groupType).FirstOrDefault();
}

}  // namespace Com::Vantor::SocialSdk
