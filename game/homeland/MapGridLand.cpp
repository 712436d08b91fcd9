// The grid's lookups in the current land: the tile at a cell key and whether it is open. The grid
// itself (cells, keys, directions) reads no land; these stand apart so the land's own lookups can
// use the grid.
#include "game/homeland/MapGrid.h"

#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/LandDetailExtensions.h"

int32_t MapGrid::TileIdOfKey(const std::string& key) {
    const auto& detail = HomelandContext::LandDetail;
    if (!detail) return 0;
    const int32_t* id = detail->TileByGridKey.Find(key);
    return id ? *id : 0;
}

bool MapGrid::IsKeyUnlocked(const std::string& key) {
    const int32_t tile = TileIdOfKey(key);
    return tile != 0 && LandDetailExtensions::IsTileUnlocked(tile);
}

bool MapGrid::IsNeighbourUnlocked(int32_t direction, const engine::Vector3& position) {
    return IsKeyUnlocked(NeighbourKey(position, direction));
}

bool MapGrid::IsTileVisibleWhenLocked(int32_t tileId) {
    std::shared_ptr<homeland_model::TileInfoProfile> profile;
    return LandDetailExtensions::TryGetTileProfile(tileId, profile) && profile->attr &&
           profile->attr->tags.Contains(std::string("visible_when_locked"));
}
