#pragma once
// Lookups of tiles, tile profiles and regions in the current land.
#include <cstdint>
#include <memory>

#include "game/homeland/ModelAliases.h"

class LandDetail;
struct GridCellXZ;
namespace engine {
struct Vector3;
}

class LandDetailExtensions {
public:
    static std::shared_ptr<::LandDetail> LandDetail();

    static bool TryGetTile(int32_t id, std::shared_ptr<homeland_model::TileData>& tile);
    static bool IsUnlocked(const homeland_model::TileData& tile) { return tile.state == 1; }
    static bool IsTileUnlocked(int32_t id);
    static bool TryGetTileProfile(int32_t id, std::shared_ptr<homeland_model::TileInfoProfile>& profile);
    static bool TryGetRegionId(int32_t tileId, int32_t& regionId);
    static bool TryGetRegion(int32_t regionId, std::shared_ptr<homeland_model::RegionData>& region);
    // The grid cell of a scene position, counted from TileGrid::Origin on x and z.
    static GridCellXZ GridCell(const engine::Vector3& position);
};
