/*
 * Derives the land's lookup tables from its profiles so that later queries need no scan. The
 * element indices read TileProfiles, ElementGroups and ElementProfiles, and the grid index reads
 * TileProfiles and ScaleFactor, so these must be filled first. Neither build clears its tables, so
 * entries from an earlier run remain.
 */
#include "game/classes2/homeland/LandDetailIndexer.h"

#include "engine/core/Log.h"
#include "game/classes2/homeland/LandDetail.h"
#include "game/classes2/homeland/LandDetailExtensions.h"
#include "game/classes2/homeland/MapGrid.h"

void LandDetailIndexer::BuildElementIndices(LandDetail& detail) {
    detail.ElementsByTile.EnsureCapacity(detail.TileProfiles.Count());
    detail.ElementsByGroup.EnsureCapacity(detail.ElementGroups.Count());
    // Region of each tile with a profile, read once instead of once per element.
    engine::Dictionary<int32_t, int32_t> regionOfTile(detail.TileProfiles.Count());
    for (const auto& [tileId, tile] : detail.TileProfiles)
        if (tile && tile->basic) regionOfTile.Add(tileId, tile->basic->regionId);
    for (const auto& [id, profile] : detail.ElementProfiles) {
        if (!profile || !profile->basic) continue;
        const auto& basic = *profile->basic;
        if (basic.unlock && (!basic.unlock->ids.empty() || !basic.unlock->eleIds.empty())) {
            for (int32_t tile : basic.unlock->ids) detail.ElementsByRequiredTile[tile].Add(id);
            for (int32_t ele : basic.unlock->eleIds) detail.ElementsByRequiredElement[ele].Add(id);
        }
        // An element whose group is not in ElementGroups gets no group entry but is still indexed
        // by tile.
        if (detail.ElementGroups.ContainsKey(basic.groupId)) detail.ElementsByGroup[basic.groupId].Add(id);
        detail.ElementsByTile[basic.tileId].Add(id);
        // The type comes from attr and the region from the tile's profile; an element lacking
        // either is left out of this last index only.
        if (!profile->attr) continue;
        const int32_t* region = regionOfTile.Find(basic.tileId);
        if (!region) continue;
        detail.ElementsByRegionAndType[*region][profile->attr->eleType].push_back(id);
    }
}

void LandDetailIndexer::BuildTileGridIndex(LandDetail& detail) {
    detail.TileByGridKey.EnsureCapacity(detail.TileProfiles.Count());
    for (const auto& [id, profile] : detail.TileProfiles) {
        if (!profile || !profile->basic) continue;
        const auto position = MapGrid::ToVector(profile->basic->worldPos, detail.ScaleFactor);
        std::string key = MapGrid::CellKey(position);
        // The first tile in profile order keeps a contested cell: if tiles 7 and 9 both fall on
        // "2_0_1", the key leads to 7 and tile 9 cannot be found by key.
        if (const int32_t* first = detail.TileByGridKey.Find(key)) {
            if (*first == id) continue;  // indexed already
            engine::Log::Warning("Tiles " + std::to_string(*first) + " and " + std::to_string(id) +
                                 " share grid cell " + key + "; tile " + std::to_string(*first) + " keeps it.");
            continue;
        }
        detail.TileByGridKey.Add(std::move(key), id);
    }
}
