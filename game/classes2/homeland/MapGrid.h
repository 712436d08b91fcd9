#pragma once
// Tile queries over the land data: records, tags and the unlocked state of a neighbour cell.
// Cells are 6 units wide from the origin, numbered 1, 2, ... and -1, -2, ... (no cell 0); a
// position on a non-zero multiple of 6 belongs to the cell on the origin's side.
#include <cmath>
#include <cstdint>
#include <string>

#include "game/classes2/homeland/LandDetail.h"

class MapGrid {
public:
    static constexpr float kCellSize = 6.0f;
    static int32_t CellOf(float v) {
        if (!std::isfinite(v)) return 0;
        const double c = std::ceil(std::fabs(static_cast<double>(v)) / kCellSize);
        const int32_t n = c < 1 ? 1 : static_cast<int32_t>(c);
        return v < 0 ? -n : n;
    }
    // One cell towards +1 or -1, skipping 0.
    static int32_t Step(int32_t cell, int32_t delta) {
        int32_t n = cell + delta;
        if (n == 0) n += delta;
        return n;
    }
    static std::string CellKey(int32_t x, int32_t z) { return std::to_string(x) + "_0_" + std::to_string(z); }
    static const LandTileRecord* TryGetData(const LandDetail& land, int32_t id) {
        auto it = land.tiles.find(id);
        return it == land.tiles.end() ? nullptr : &it->second;
    }
    static bool IsVisibleWhenLocked(const LandDetail& land, int32_t id) {
        auto it = land.tileInfos.find(id);
        if (it == land.tileInfos.end()) return false;
        for (const auto& t : it->second.tags)
            if (t == "visible_when_locked") return true;
        return false;
    }
    // dx, dz: the side's grid offset.
    static bool IsNeighbourUnlocked(const LandDetail& land, float x, float z, int32_t dx, int32_t dz) {
        int32_t cx = CellOf(x), cz = CellOf(z);
        if (cx == 0 || cz == 0) return false;
        if (dx) cx = Step(cx, dx);
        if (dz) cz = Step(cz, dz);
        auto it = land.cellIndex.find(CellKey(cx, cz));
        const int32_t id = it == land.cellIndex.end() ? 0 : it->second;
        const LandTileRecord* r = id ? TryGetData(land, id) : nullptr;
        return r && r->state == 1;
    }
};
