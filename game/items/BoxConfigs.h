#pragma once
// The box configuration: the fixed boxes by item key (least form), and the boxes of the
// "box_config" table by id.
#include <cstdint>
#include <string>
#include <vector>

#include "proto/public/public.pb.h"

namespace Core::Model::WorldV2::Resource {
struct BoxOneInfo;
}

struct FixBoxConfig {
    int32_t key = 0;
    std::vector<public_::Item> rewards;
    std::string assetsModel;
};

class BoxConfigs {
public:
    // The configured fixed boxes, in table order; filled by the configuration hub.
    static inline std::vector<FixBoxConfig> FixBoxes;

    // The last fixed box whose key matches, or null.
    static const FixBoxConfig* FindFixBox(int32_t itemKey) {
        for (auto it = FixBoxes.rbegin(); it != FixBoxes.rend(); ++it)
            if (it->key == itemKey) return &*it;
        return nullptr;
    }

    // The last configured box of that id in "box_config", or null.
    static const ::Core::Model::WorldV2::Resource::BoxOneInfo* FindBox(int32_t boxId);
};
