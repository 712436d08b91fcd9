#pragma once
// The land's square grid: cells of TileSize world units counted from Origin on x and z.
#include <cstdint>

#include "engine/math/Vector3.h"

struct TileGrid {
    static constexpr int32_t TileSize = 6;
    static inline engine::Vector3 Origin{0, 0, 0};  // set once at start
};
