#include "game/homeland/LandDetailIndexer.h"

#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/LandDetailExtensions.h"
#include "game/homeland/MapGrid.h"

namespace {

// The profiles are separate records spread over the heap, each a chain of records (profile,
// basic, unlock), so a plain walk waits on every link in turn. The walks below fetch the links
// of the profiles a few places ahead, one link per stage, while the current one is indexed. The
// records are read once per walk: they are fetched past the outer caches (non-temporal), which
// keep the tables being filled.
constexpr size_t kAheadProfile = 12;  // the profile record
constexpr size_t kAheadBasic = 6;     // its basic and attribute records
constexpr size_t kAheadUnlock = 3;    // the unlock record and the tile's position values

// A record that can span two cache lines.
inline void PrefetchRecord(const void* p) {
    if (!p) return;
    __builtin_prefetch(p, 0, 0);
    __builtin_prefetch(static_cast<const char*>(p) + 64, 0, 0);
}
inline void Prefetch(const void* p) {
    if (p) __builtin_prefetch(p, 0, 0);
}

// The profiles in table order, to read ahead in.
template <class Profile>
std::vector<std::pair<int32_t, const Profile*>> ProfileList(
    const engine::Dictionary<int32_t, std::shared_ptr<Profile>>& profiles) {
    std::vector<std::pair<int32_t, const Profile*>> list;
    list.reserve(static_cast<size_t>(profiles.Count()));
    for (const auto& [id, profile] : profiles) list.emplace_back(id, profile.get());
    return list;
}

template <class Profile>
const Profile* At(const std::vector<std::pair<int32_t, const Profile*>>& list, size_t i) {
    return i < list.size() ? list[i].second : nullptr;
}

using TileList = std::vector<std::pair<int32_t, const homeland_model::TileInfoProfile*>>;

// Fetches ahead of tile i of a walk that reads each tile's basic record and, with positions,
// its position values.
void PrefetchTilesAhead(const TileList& tiles, size_t i, bool positions) {
    PrefetchRecord(At(tiles, i + kAheadProfile));
    if (const auto* t = At(tiles, i + kAheadBasic)) PrefetchRecord(t->basic.get());
    if (!positions) return;
    if (const auto* t = At(tiles, i + kAheadUnlock); t && t->basic) Prefetch(t->basic->worldPos.data());
}

}  // namespace

void LandDetailIndexer::BuildElementIndices(LandDetail& detail) {
    detail.ElementsByTile.EnsureCapacity(detail.TileProfiles.Count());
    detail.ElementsByGroup.EnsureCapacity(detail.ElementGroups.Count());
    // Region of each tile with a profile, read once instead of once per element, and the number
    // of elements on it, so that its element set is sized once.
    struct TileSlot {
        int32_t region = 0;
        int32_t elements = 0;
    };
    const TileList tiles = ProfileList(detail.TileProfiles);
    engine::Dictionary<int32_t, TileSlot> tileSlots(detail.TileProfiles.Count());
    for (size_t i = 0; i < tiles.size(); ++i) {
        PrefetchTilesAhead(tiles, i, false);
        const auto* tile = tiles[i].second;
        if (tile && tile->basic) tileSlots.Add(tiles[i].first, TileSlot{tile->basic->regionId, 0});
    }
    const auto elements = ProfileList(detail.ElementProfiles);
    for (const auto& entry : elements)
        if (const auto* profile = entry.second; profile && profile->basic)
            if (TileSlot* slot = tileSlots.Find(profile->basic->tileId)) ++slot->elements;
    for (size_t i = 0; i < elements.size(); ++i) {
        PrefetchRecord(At(elements, i + kAheadProfile));
        if (const auto* ahead = At(elements, i + kAheadBasic)) {
            PrefetchRecord(ahead->basic.get());
            Prefetch(ahead->attr.get());
        }
        if (const auto* ahead = At(elements, i + kAheadUnlock); ahead && ahead->basic)
            Prefetch(ahead->basic->unlock.get());

        const auto [id, profile] = elements[i];
        if (!profile || !profile->basic) continue;
        const auto& basic = *profile->basic;
        if (basic.unlock && (!basic.unlock->ids.empty() || !basic.unlock->eleIds.empty())) {
            for (int32_t tile : basic.unlock->ids) detail.ElementsByRequiredTile[tile].Add(id);
            for (int32_t ele : basic.unlock->eleIds) detail.ElementsByRequiredElement[ele].Add(id);
        }
        if (detail.ElementGroups.ContainsKey(basic.groupId)) detail.ElementsByGroup[basic.groupId].Add(id);
        const TileSlot* slot = tileSlots.Find(basic.tileId);
        auto& onTile = detail.ElementsByTile[basic.tileId];
        if (slot && onTile.Capacity() == 0) onTile.EnsureCapacity(slot->elements);
        onTile.Add(id);
        if (!profile->attr || !slot) continue;
        detail.ElementsByRegionAndType[slot->region][profile->attr->eleType].push_back(id);
    }
}

void LandDetailIndexer::BuildTileGridIndex(LandDetail& detail) {
    detail.TileByGridKey.EnsureCapacity(detail.TileProfiles.Count());
    const TileList tiles = ProfileList(detail.TileProfiles);
    for (size_t i = 0; i < tiles.size(); ++i) {
        PrefetchTilesAhead(tiles, i, true);
        const auto [id, profile] = tiles[i];
        if (!profile || !profile->basic) continue;
        const auto position = MapGrid::ToVector(profile->basic->worldPos, detail.ScaleFactor);
        std::string key = MapGrid::CellKey(position);
        if (const int32_t* first = detail.TileByGridKey.Find(key)) {
            if (*first == id) continue;  // indexed already
            engine::Log::Warning("Tiles " + std::to_string(*first) + " and " + std::to_string(id) +
                                 " share grid cell " + key + "; tile " + std::to_string(*first) + " keeps it.");
            continue;
        }
        detail.TileByGridKey.Add(std::move(key), id);
    }
}
