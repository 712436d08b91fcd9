#pragma once
// The group store on the social kit's database: the joined-group look-ups.
#include <cstdint>
#include <optional>
#include <string>

#include "social/group/LocalGroup.h"

namespace Com::Vantor::SocialSdk {

class GroupDB {
public:
    // The joined group with that id, or none.
    static std::optional<LocalGroup> GetJoinedGroup(const std::string& groupId);
    // The first joined group of the type in the database's order, or none.
    static std::optional<LocalGroup> GetJoinedGroupByType(int32_t groupType);
};

}  // namespace Com::Vantor::SocialSdk
