#pragma once
// The box configuration (least form): fixed boxes by item key.
#include <cstdint>
#include <string>
#include <vector>

#include "proto/public/public.pb.h"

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
};
