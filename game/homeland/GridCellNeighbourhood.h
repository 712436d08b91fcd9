#pragma once
// The grid cell under a character and the tiles of the nine cells around it (index: the
// GridDirection). Changed is raised after each change of cell.
#include <array>
#include <cstdint>
#include <functional>

#include "engine/base/Event.h"
#include "engine/math/Vector3.h"
#include "game/homeland/MapGrid.h"

struct GridCell3 {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    bool operator==(const GridCell3&) const = default;
};

class GridCellNeighbourhood {
public:
    GridCell3 Cell;
    std::array<int32_t, 9> NeighbourTiles{};
    engine::Event<GridCellNeighbourhood&> Changed;

    void Update(const engine::Vector3& position);
};

// A base with a guarded initialise and de-initialise.
class InitializableBase {
public:
    virtual ~InitializableBase() = default;
    bool IsInitialized = false;

    void Init(const std::function<void()>& before = nullptr) {
        if (IsInitialized) return;
        if (before) before();
        Initialization();
    }
    void Deinit(const std::function<void()>& before = nullptr) {
        if (!IsInitialized) return;
        if (before) before();
        Deinitialization();
    }

protected:
    virtual void Initialization() { IsInitialized = true; }
    virtual void Deinitialization() { IsInitialized = false; }
};
