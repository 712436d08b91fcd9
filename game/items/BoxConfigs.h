#pragma once
// The box configuration ("box_config"): the fixed boxes, each by its item key, with their rewards
// and the asset model their picture comes from.
#include <cstdint>

namespace Core::Model::WorldV2::Resource {
struct BoxOneInfo;
}

class BoxConfigs {
public:
    // The last fixed box whose id is the item key, or null (also without the table).
    static const ::Core::Model::WorldV2::Resource::BoxOneInfo* FindFixBox(int32_t itemKey);
    // The same lookup by a box's id.
    static const ::Core::Model::WorldV2::Resource::BoxOneInfo* FindBox(int32_t boxId) { return FindFixBox(boxId); }
};
