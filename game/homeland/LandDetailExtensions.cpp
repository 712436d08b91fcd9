/*
 * Each lookup starts from the land detail that HomelandContext holds, read anew on each call, and
 * returns false when the detail, the entry or a record behind it is missing. Tile and region
 * lookups also need the detail's Data, while profile lookups work without it.
 */
#include "game/homeland/LandDetailExtensions.h"

#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/MapGrid.h"

using namespace homeland_model;

std::shared_ptr<LandDetail> LandDetailExtensions::LandDetail() { return HomelandContext::LandDetail; }

bool LandDetailExtensions::TryGetTile(int32_t id, std::shared_ptr<TileData>& tile) {
    auto detail = LandDetail();
    if (!detail || !detail->Data) return false;
    const auto* found = detail->Data->tileMap.Find(id);
    // A key may be present with a null pointer; that counts as not found, and the caller's pointer
    // is left as it was.
    if (!found || !*found) return false;
    tile = *found;
    return true;
}

bool LandDetailExtensions::IsTileUnlocked(int32_t id) {
    std::shared_ptr<TileData> tile;
    return TryGetTile(id, tile) && IsUnlocked(*tile);
}

bool LandDetailExtensions::TryGetTileProfile(int32_t id, std::shared_ptr<TileInfoProfile>& profile) {
    auto detail = LandDetail();
    if (!detail) return false;
    const auto* found = detail->TileProfiles.Find(id);
    if (!found || !*found) return false;
    profile = *found;
    return true;
}

bool LandDetailExtensions::TryGetRegionId(int32_t tileId, int32_t& regionId) {
    std::shared_ptr<TileInfoProfile> profile;
    if (!TryGetTileProfile(tileId, profile) || !profile->basic) {
        // Unlike the pointer lookups, failure here overwrites the output, so a region id from an
        // earlier call cannot linger.
        regionId = 0;
        return false;
    }
    regionId = profile->basic->regionId;
    return true;
}

bool LandDetailExtensions::TryGetRegion(int32_t regionId, std::shared_ptr<RegionData>& region) {
    auto detail = LandDetail();
    if (!detail || !detail->Data) return false;
    const auto* found = detail->Data->regionMap.Find(regionId);
    if (!found || !*found) return false;
    region = *found;
    return true;
}

GridCellXZ LandDetailExtensions::GridCell(const engine::Vector3& position) { return MapGrid::CellOf(position); }
