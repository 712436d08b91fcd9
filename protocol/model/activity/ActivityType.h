#pragma once
// Kinds of timed activities; `templateType` of an activity's basic data holds one of these numbers.
#include <cstdint>

namespace Core::Model::Activity {

enum class ActivityType : int32_t {
    None = 0,
    ActiveTaskAct = 1,
    LadybugBlitz = 2,
    WarehouseFind = 3,
    BellRoundup = 4,
    LuckyDuck = 5,
    FeatherShot = 6,
    ArenaBp = 7,
    Prosperity = 8,
    SocialOrderMemberRank = 10,
    SocialOrder = 11,
    ActivityLandRank = 12,
    ActivityLandBp = 13,
};

}  // namespace Core::Model::Activity
