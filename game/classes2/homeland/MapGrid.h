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
    static const homeland_model::TileData* TryGetData(const LandDetail& land, int32_t id) {
        if (!land.Data) return nullptr;
        const auto* found = land.Data->tileMap.Find(id);
        return found ? found->get() : nullptr;
    }
    static const homeland_model::TileInfoProfile* TryGetProfile(const LandDetail& land, int32_t id) {
        const auto* found = land.TileProfiles.Find(id);
        return found ? found->get() : nullptr;
    }
    static bool IsVisibleWhenLocked(const LandDetail& land, int32_t id) {
        const homeland_model::TileInfoProfile* p = TryGetProfile(land, id);
        return p && p->attr && p->attr->tags.Contains("visible_when_locked");
    }
    // dx, dz: the side's grid offset.
    static bool IsNeighbourUnlocked(const LandDetail& land, float x, float z, int32_t dx, int32_t dz) {
        int32_t cx = CellOf(x), cz = CellOf(z);
        if (cx == 0 || cz == 0) return false;
        if (dx) cx = Step(cx, dx);
        if (dz) cz = Step(cz, dz);
        const int32_t* found = land.TileByGridKey.Find(CellKey(cx, cz));
        const int32_t id = found ? *found : 0;
        const homeland_model::TileData* r = id ? TryGetData(land, id) : nullptr;
        return r && r->state == 1;
    }
};
