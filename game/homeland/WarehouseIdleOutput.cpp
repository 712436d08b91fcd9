/*
 * Computes what a warehouse accrued while idle and divides it over items. Compute takes the total
 * from ComputeTotal and the keys from ProducedItems, then lets Split share it out. IsBagFull
 * compares the same total with the capacity.
 */
#include "game/homeland/WarehouseIdleOutput.h"

#include <algorithm>

#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/ElementStorageLogic.h"
#include "game/homeland/LandDetailExtensions.h"
#include "game/homeland/OfflineRewardCalculator.h"
#include "game/app/ConfigTables.h"

using namespace homeland_model;

namespace {
// Element data is asked first, the profile second. A tileId of 0 counts as unset in both, and
// `tile` is written only when the result is true.
bool TileOf(int32_t id, int32_t& tile) {
    std::shared_ptr<ElementData> data;
    if (ElementDataExtensions::TryGetElementData(id, data) && data->tileId != 0) {
        tile = data->tileId;
        return true;
    }
    std::shared_ptr<ElementInfoProfile> profile;
    if (ElementDataExtensions::TryGetProfile(id, profile) && profile->basic && profile->basic->tileId != 0) {
        tile = profile->basic->tileId;
        return true;
    }
    return false;
}
}  // namespace

std::vector<int32_t> WarehouseIdleOutput::ProducedItems(int32_t id) {
    std::vector<int32_t> keys;
    int32_t tile, regionId;
    std::shared_ptr<RegionData> region;
    std::shared_ptr<ElementInfoProfile> profile;
    // The order matters: each call fills the variable that the next one reads, and tile and
    // regionId hold no value until their lookup succeeds.
    if (!TileOf(id, tile) || !LandDetailExtensions::TryGetRegionId(tile, regionId) ||
        !LandDetailExtensions::TryGetRegion(regionId, region) || !ElementDataExtensions::TryGetProfile(id, profile) ||
        !profile->attr || !profile->attr->storage)
        return keys;
    for (int32_t key : profile->attr->storage->storageItems)
        if (region->resMap.ContainsKey(key)) keys.push_back(key);
    return keys;
}

bool WarehouseIdleOutput::IsRegionProducing(int32_t id) { return !ProducedItems(id).empty(); }

std::pair<int64_t, int64_t> WarehouseIdleOutput::ComputeTotal(int32_t id, const ElementBagData& bag) {
    WarehouseStorage storage;
    const int64_t units = ConfigTables::Res && ConfigTables::Res->idleCfg ? ConfigTables::Res->idleCfg->warehouseIdleRateUnits : 0;
    const auto r = OfflineRewardCalculator::Compute(bag, storage.GetCapacity(id), units);
    if (IsRegionProducing(id)) return {r.total, r.leftover};
    // With nothing produced, the whole elapsed time goes back as the leftover, so none of it
    // counts as used.
    return {0, r.elapsed};
}

engine::Dictionary<int32_t, int64_t> WarehouseIdleOutput::Split(int64_t total, std::vector<int32_t> keys) {
    engine::Dictionary<int32_t, int64_t> out;
    if (total == 0 || keys.empty()) return out;
    // Sorting puts the smallest key in front for the remainder; `keys` is a copy, so the caller's
    // order stays.
    std::sort(keys.begin(), keys.end());
    const auto n = static_cast<int64_t>(keys.size());
    const int64_t share = total / n;
    if (share > 0)
        for (int32_t key : keys) out[key] = share;
    // 11 over keys 7, 3, 5 gives a share of 3 and a remainder of 2: key 3 gets 5, the others 3. A
    // total of 2 gives a share of 0, so only key 3 appears, with 2.
    out[keys.front()] += total % n;
    return out;
}

std::pair<engine::Dictionary<int32_t, int64_t>, int64_t> WarehouseIdleOutput::Compute(int32_t id,
                                                                                      const ElementBagData& bag) {
    const auto [total, seconds] = ComputeTotal(id, bag);
    return {Split(total, ProducedItems(id)), seconds};
}

// The element query's bag check lives with the content it compares: stored plus accrued by the
// idle rate, against the warehouse's capacity.
bool ElementQuery::IsBagFull(int32_t id) {
    std::shared_ptr<ElementBagData> bag;
    // An element without a bag is never full.
    if (!TryGetBag(id, bag)) return false;
    const int64_t content = WarehouseIdleOutput::ComputeTotal(id, *bag).first;
    return content >= WarehouseStorage().GetCapacity(id);
}
