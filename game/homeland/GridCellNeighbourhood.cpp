/*
 * Maps a position to its grid cell and, only when that cell differs from the stored one, refreshes
 * all nine tile ids before raising Changed.
 */
#include "game/homeland/GridCellNeighbourhood.h"

void GridCellNeighbourhood::Update(const engine::Vector3& position) {
    const GridCellXZ cell = MapGrid::CellOf(position);
    const GridCell3 cell3{cell.x, 0, cell.z};
    if (cell3 == Cell) return;
    Cell = cell3;
    for (int32_t d = 0; d < 9; ++d) {
        const auto next = MapGrid::NeighbourCell(cell, static_cast<GridDirection>(d));
        NeighbourTiles[static_cast<size_t>(d)] = MapGrid::TileIdOfKey(MapGrid::CellKey(next));
    }
    Changed.Invoke(*this);
}
