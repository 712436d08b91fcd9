#pragma once
// Lookups of tiles, tile profiles and regions in the current land, and the land grid: square
// cells of 6 world units from the origin on x and z, numbered away from zero (no cell 0 except on
// exact multiples). A cell's grid key is "{x}_0_{z}".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/classes2/homeland/ModelAliases.h"

class LandDetail;

struct GridCellXZ {
    int32_t x = 0;
    int32_t z = 0;
    bool operator==(const GridCellXZ&) const = default;
};

// Directions of the nine cells around a cell.
enum class GridDirection : int32_t {
    Center = 0, Up = 1, Right = 2, Down = 3, Left = 4, UpRight = 5, DownRight = 6, DownLeft = 7, UpLeft = 8,
};

class LandDetailExtensions {
public:
    static constexpr float CellSize = 6.0f;

    static std::shared_ptr<::LandDetail> LandDetail();

    static bool TryGetTile(int32_t id, std::shared_ptr<homeland_model::TileData>& tile);
    static bool IsUnlocked(const homeland_model::TileData& tile) { return tile.state == 1; }
    static bool IsTileUnlocked(int32_t id);
    static bool TryGetTileProfile(int32_t id, std::shared_ptr<homeland_model::TileInfoProfile>& profile);
    static bool TryGetRegionId(int32_t tileId, int32_t& regionId);
    static bool TryGetRegion(int32_t regionId, std::shared_ptr<homeland_model::RegionData>& region);

    static int32_t GridCoordinate(float value);
    static GridCellXZ GridCell(const engine::Vector3& position);
    static std::string GridKeyOf(GridCellXZ cell);
    static std::string GridKey(const engine::Vector3& position);
    // The cell next to `cell` in a direction (x + 1 to the right, z + 1 upward), stepping over 0.
    static GridCellXZ NeighbourCell(GridCellXZ cell, GridDirection direction);
    static std::string NeighbourGridKey(const engine::Vector3& position, int32_t direction);
    // (x, z) of "x_0_z"; 0 for an empty key, fewer than three parts, or a part not a number.
    static GridCellXZ ParseGridKey(std::string_view key);
    static engine::Vector3 ScaledWorldPos(const std::vector<float>& values, float scale);
    // The tile covering a grid key in the current land, 0 when none.
    static int32_t TileAtGridKey(const std::string& key);
};
