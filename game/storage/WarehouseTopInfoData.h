#pragma once
// What a storage building shows on its top panel: revenue per hour, stock, capacity and boost, and
// the resource types it stores.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Core::Model::WorldV2::ElementConfig {
struct ElementInfoProfile;
}

struct WarehouseTopInfoData {
    int64_t revenue = 0;     // the bag's revenue per hour, truncated
    int64_t idleOutput = 0;  // the stock: stored plus idle output, at most the capacity
    int64_t capacity = 0;
    bool hasCapacityBonus = false;
    int32_t careerType = 0;
    std::vector<int32_t> storageItems;
    std::shared_ptr<::Core::Model::WorldV2::ElementConfig::ElementInfoProfile> profile;
    std::function<void()> onClick;  // the building's refresh when the panel is shown
};
