#pragma once
// What a warehouse has produced while idle, split over the items that its region produces.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/Dictionary.h"

namespace Core::Model::WorldV2::Element {
struct ElementBagData;
}

class WarehouseIdleOutput {
public:
    static bool IsRegionProducing(int32_t warehouseId);
    // The warehouse's storage items that its region's resMap produces, in set order.
    static std::vector<int32_t> ProducedItems(int32_t warehouseId);
    // (total, leftover seconds); (0, elapsed) when the region produces nothing.
    static std::pair<int64_t, int64_t> ComputeTotal(int32_t warehouseId,
                                                    const ::Core::Model::WorldV2::Element::ElementBagData& bag);
    // (item key -> count, leftover seconds): an even share per item, the remainder to the smallest key.
    static std::pair<engine::Dictionary<int32_t, int64_t>, int64_t> Compute(
        int32_t warehouseId, const ::Core::Model::WorldV2::Element::ElementBagData& bag);
    // Splits a total over keys (sorted ascending first).
    static engine::Dictionary<int32_t, int64_t> Split(int64_t total, std::vector<int32_t> keys);
};
