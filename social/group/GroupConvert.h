#pragma once
// Conversions between the protocol's group records and the local ones.
#include "social/group/LocalGroup.h"

namespace social_sdk_ws {
class GroupInfo;
}

namespace Com::Vantor::SocialSdk {

class GroupConvert {
public:
    // The 21 fields of the same names; groupRole, oldGroupID and the rest stay unset.
    static social_sdk_ws::GroupInfo LocalToServerData(const LocalGroup& group);
};

}  // namespace Com::Vantor::SocialSdk
