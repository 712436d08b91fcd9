#pragma once
// The land grid: square cells of 6 world units from TileGrid::Origin on x and z, numbered away
// from zero (no cell 0 except for coordinates exactly on the origin's axis; the neighbours of 1
// and -1 are each other). A cell's key is "{x}_0_{z}"; the current land maps keys to tiles.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"

struct GridCellXZ {
    int32_t x = 0;
    int32_t z = 0;
    bool operator==(const GridCellXZ&) const = default;
};

// Directions of the nine cells around a cell.
enum class GridDirection : int32_t {
    Center = 0, Up = 1, Right = 2, Down = 3, Left = 4, UpRight = 5, DownRight = 6, DownLeft = 7, UpLeft = 8,
};

class MapGrid {
public:
    static constexpr float CellSize = 6.0f;

    // The cell coordinate of one horizontal coordinate counted from the grid's origin.
    static int32_t CellCoordinate(float value);
    static GridCellXZ CellOf(const engine::Vector3& position);
    // One step (-1, 0 or +1) along a coordinate, over the missing 0.
    static int32_t StepCoord(int32_t coordinate, int32_t step);
    // Up is z + 1, Right x + 1; Center and unknown directions stay.
    static GridCellXZ NeighbourCell(GridCellXZ cell, GridDirection direction);
    static GridCellXZ NeighbourCell(const engine::Vector3& position, int32_t direction);
    static std::string CellKey(int32_t x, int32_t z);
    static std::string CellKey(GridCellXZ cell) { return CellKey(cell.x, cell.z); }
    static std::string CellKey(const engine::Vector3& position) { return CellKey(CellOf(position)); }
    static std::string NeighbourKey(const engine::Vector3& position, int32_t direction);
    // (x, z) of "x_0_z"; (0, 0) for an empty text or fewer than three parts; a part that is not a
    // number reads as 0.
    static GridCellXZ ParseCellKey(std::string_view key);
    // Lookups in the current land (MapGridLand.cpp). The tile at a key, 0 when none.
    static int32_t TileIdOfKey(const std::string& key);
    static bool IsKeyUnlocked(const std::string& key);
    static bool IsNeighbourUnlocked(int32_t direction, const engine::Vector3& position);
    static bool IsTileVisibleWhenLocked(int32_t tileId);
    // A side direction (1 to 4) turned by whole quarter turns (angle / 90, halves to even);
    // a positive quarter turn moves Up to Left.
    static int32_t RotateDirection(int32_t direction, float angle);
    // (a[0], a[1], a[2]) * scale; zero with fewer than three entries.
    static engine::Vector3 ToVector(const std::vector<float>& values, float scale);
    static engine::Vector3 ToVectorFromInts(const std::vector<int32_t>& values, float scale);
    static engine::Vector3 ScaleVector(float x, float y, float z, float scale) {
        return engine::Vector3{x * scale, y * scale, z * scale};
    }
};
