#pragma once
// Derives the lookup tables of a LandDetail from its profiles; run once after the profiles.
class LandDetail;

class LandDetailIndexer {
public:
    // ElementsByRequiredTile, ElementsByRequiredElement, ElementsByGroup, ElementsByTile and
    // ElementsByRegionAndType, in profile table order.
    static void BuildElementIndices(LandDetail& detail);
    // TileByGridKey. Two tiles in one cell: the first keeps the key and a warning names both.
    static void BuildTileGridIndex(LandDetail& detail);
};
