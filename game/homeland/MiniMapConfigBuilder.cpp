/*
 * Builds the mini-map's tile cells and region spans from a land's profiles in one run of passes
 * over a short-lived Builder. Elements claim tiles first, then resource clusters, then ground and
 * bridges; each pass skips tiles already in the shared taken set, so the order of the passes is
 * the order of priority. The element pass also gathers the counts that the cluster pass needs.
 * Regions are built last from the tile profiles alone and do not depend on which tiles were
 * claimed.
 */
#include "game/homeland/MiniMapConfigBuilder.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/base/Dictionary.h"
#include "engine/base/HashSet.h"
#include "engine/core/Log.h"
#include "game/items/ItemAssets.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/MapGrid.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/Land.h"
#include "model/LandConfig.h"
#include "protocol/model/ItemKey.h"

namespace {

using ::Core::Model::WorldV2::LandConfig::BlinkingCondition;
using ::Core::Model::WorldV2::LandConfig::MiniMapCfg;
using ::Core::Model::WorldV2::LandConfig::MiniMapRegionCfg;
using ::Core::Model::WorldV2::LandConfig::MiniMapTileCfg;
using ElementAttr = ::Core::Model::WorldV2::ElementConfig::ElementAttrInfo;

// The type key under which the land lists the elements that BuildRegions copies into
// ExchangeEleId.
constexpr int32_t kExchangeType = 4;
constexpr const char* kGreen = "#577E21";

// What a model id names, by the substrings the classification tests ("storage_entity",
// "crop_entity_field", ...): each ends or continues at an "entity", so one walk over the
// occurrences of "entity" answers all of them.
enum ModelKind : uint32_t {
    kStorage = 1, kExchange = 2, kField = 4, kFishPond = 8, kDecoration = 16, kCluster = 32,
};

// Returns a bit set, as one id may match several kinds; Classify settles which wins. For
// "crop_entity_field_2" the text before "entity" ends with "crop_" and the text after starts with
// "_field", giving kField. Without a model id there are no kinds, and only tags can then classify
// the element.
uint32_t KindsOf(const std::optional<std::string>& model) {
    if (!model) return 0;
    const std::string_view m = *model;
    uint32_t kinds = 0;
    for (size_t p = m.find("entity"); p != std::string_view::npos; p = m.find("entity", p + 1)) {
        const std::string_view before = m.substr(0, p), after = m.substr(p + 6);
        if (before.ends_with("storage_")) kinds |= kStorage;
        if (before.ends_with("exchange_")) kinds |= kExchange;
        if (before.ends_with("decoration_")) kinds |= kDecoration;
        if (!before.ends_with("crop_")) continue;
        if (after.starts_with("_field")) kinds |= kField;
        if (after.starts_with("_fishpond")) kinds |= kFishPond;
        // "crop_entity_mine2" starts with "crop_entity_mine"
        if (after.starts_with("_berry") || after.starts_with("_mine") || after.starts_with("_tree_fruit") ||
            after.starts_with("_tree_log"))
            kinds |= kCluster;
    }
    return kinds;
}

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

bool HasTag(const ElementAttr& attr, const char* tag) { return attr.tags.Count() > 0 && attr.tags.Contains(tag); }

// Packs x into the high half and z into the low half. Going through uint32_t keeps a negative z
// from spreading its sign bits over x, so (1, -1) and (-1, -1) stay different keys.
int64_t PackCell(GridCellXZ c) { return int64_t(uint64_t(uint32_t(c.x)) << 32 | uint32_t(c.z)); }

// The grid cell of a configured world position, scaled to the land.
GridCellXZ CellOf(const std::vector<float>& worldPos, float scale) {
    // A position with fewer than three numbers lands on cell (0, 0) rather than being rejected.
    // The scale is applied before the grid's origin is subtracted.
    if (worldPos.size() < 3) return {0, 0};
    return MapGrid::CellOf(MapGrid::ScaleVector(worldPos[0], worldPos[1], worldPos[2], scale));
}

std::string ItemIcon(int32_t key) { return ItemAssets::IconKey(key, IconStyle::normal); }

// The item key of the first entry of the product's random pool, 0 without one.
int32_t FirstPoolItem(const ElementAttr& attr) {
    if (!attr.product || attr.product->randomPool.empty() || !attr.product->randomPool.front() ||
        !attr.product->randomPool.front()->item)
        return 0;
    return protocol::ItemKeyOf(*attr.product->randomPool.front()->item);
}

// Holds references to the land and the configuration, so both must outlive it. One instance serves
// one build, because the taken set and the cluster counts are never cleared.
class Builder {
public:
    Builder(const LandDetail& land, MiniMapCfg& cfg) : land_(land), cfg_(cfg) {}

    // Element cells, and (when asked) the resource fields' counts per grid cell, in one pass.
    void AddElementTiles(bool countClusters) {
        for (const auto& [id, profile] : land_.ElementProfiles) {
            if (!profile || !profile->basic || !profile->attr) continue;
            const ElementAttr& attr = *profile->attr;
            const uint32_t kinds = KindsOf(attr.modelId);
            // Cluster counting does not need a free tile: a field whose tile is taken, or that has
            // no tile, still adds to its cell's count. Only claiming a cell for the element itself
            // requires `open`.
            const bool cluster = countClusters && (kinds & kCluster);
            const int32_t tile = TileOf(id, *profile->basic);
            const bool open = tile != 0 && !Taken(tile);
            if (!cluster && !open) continue;
            const GridCellXZ at = CellOf(profile->basic->worldPos, land_.ScaleFactor);
            if (cluster) CountCluster(at, FirstPoolItem(attr));
            MiniMapTileCfg cell;
            // Classify may refuse the element; the tile then stays free for a later element, a
            // cluster or the ground pass.
            if (open && Classify(id, attr, kinds, cell)) Add(tile, at, std::move(cell));
        }
    }

    // Each counted grid cell in the order first met: its tile unless taken, by the product most
    // counted there (the earlier product on a tie), when counted at least twice.
    void AddResourceClusterTiles() {
        for (const ClusterItem& item : clusterItems_) {
            Cluster& cluster = clusters_[size_t(item.cluster)];
            // The strict comparison keeps the earlier product on a tie. Counts of 2, 3 and 3 leave
            // the second product as best, since the last 3 does not exceed it.
            if (item.count > cluster.bestCount) {
                cluster.bestCount = item.count;
                cluster.bestItem = item.item;
            }
        }
        for (const Cluster& cluster : clusters_) {
            const int32_t* found = land_.TileByGridKey.Find(MapGrid::CellKey(cluster.at));
            const int32_t tile = found ? *found : 0;
            // The threshold applies to the best product, not to the cell's total: two fields with
            // different products count 1 each, so they make no cluster.
            if (Taken(tile) || cluster.bestCount < 2) continue;
            MiniMapTileCfg cell;
            cell.bgColor = "#7EBB3A";
            cell.iconAsset = ItemIcon(cluster.bestItem);
            Add(tile, cluster.at, std::move(cell));
        }
    }

    void AddGroundTiles() {
        for (const auto& [id, profile] : land_.TileProfiles) {
            if (!profile || !profile->basic || Taken(id)) continue;
            const std::string* model = profile->attr && profile->attr->modelId ? &*profile->attr->modelId : nullptr;
            MiniMapTileCfg cell;
            // "tile_entity_dock_bridge" does not contain "tile_entity_bridge", because "dock_"
            // stands between, so a dock bridge falls through to the ground colour.
            if (model && Contains(*model, "tile_entity_bridge"))
                cell.bgColor = "#FED21D";
            else if (model && (Contains(*model, "tile_entity_ground") || Contains(*model, "tile_entity_dock_bridge")))
                cell.bgColor = "#7EBB3A";  // a dock bridge is drawn as ground
            else
                continue;
            cell.iconAsset = std::string();
            Add(id, CellOf(profile->basic->worldPos, land_.ScaleFactor), std::move(cell));
        }
    }

    void BuildRegions() {
        for (const auto& [id, profile] : land_.TileProfiles) {
            if (!profile || !profile->basic) continue;
            const int32_t region = profile->basic->regionId;
            // Regions are created on the first tile that names them. The raw pointer stays valid
            // after the move below, because the dictionary's shared pointer then owns the same
            // object.
            MiniMapRegionCfg* cfg = cfg_.regionCfg.Find(region) ? cfg_.regionCfg.Find(region)->get() : nullptr;
            if (!cfg) {
                auto made = std::make_shared<MiniMapRegionCfg>();
                made->Region = region;
                // Reversed limits let the first tile set both ends. Columns -2, 3 and 1 then give
                // StartX -2 and EndX 3. Every tile with basic data counts, including those that
                // got no mini-map cell.
                made->StartX = INT_MAX;
                made->EndX = -INT_MAX;
                cfg = made.get();
                cfg_.regionCfg.Set(region, std::move(made));
            }
            const int32_t x = CellOf(profile->basic->worldPos, land_.ScaleFactor).x;
            cfg->StartX = std::min(cfg->StartX, x);
            cfg->EndX = std::max(cfg->EndX, x);
        }
        for (const auto& [region, byType] : land_.ElementsByRegionAndType) {
            auto* cfg = cfg_.regionCfg.Find(region);
            // Elements of a region without any tile profile are dropped, since such a region has
            // no entry to hold them.
            if (!cfg || !*cfg) continue;
            if (const std::vector<int32_t>* ids = byType.Find(kExchangeType))
                (*cfg)->ExchangeEleId.insert((*cfg)->ExchangeEleId.end(), ids->begin(), ids->end());
        }
    }

private:
    // The element data's tile, else the element info's; 0 for none.
    int32_t TileOf(int32_t id, const ::Core::Model::WorldV2::ElementConfig::ElementInfo& basic) const {
        // A non-zero tile in the land's current element data wins over the configured one, so an
        // element recorded on another tile is drawn there.
        if (land_.Data)
            if (const auto* data = land_.Data->elementMap.Find(id); data && *data && (*data)->tileId != 0)
                return (*data)->tileId;
        return basic.tileId;
    }

    bool Taken(int32_t tile) const { return taken_.Contains(tile); }

    // The element's cell by its model and tags, the first matching kind deciding; false: none.
    static bool Classify(int32_t id, const ElementAttr& attr, uint32_t kinds, MiniMapTileCfg& cell) {
        // Set before any test so that kinds without a blink rule carry None. On a false return the
        // caller throws the cell away.
        cell.blinkingCond = BlinkingCondition::None;
        if (kinds & kStorage) {
            cell.bgColor = kGreen;
            cell.iconAsset = std::string("Icon_Storehouse");
            cell.blinkingCond = BlinkingCondition::WarehouseFull;
            cell.blinkingEleId = id;
        } else if (kinds & kExchange) {
            // Shows the reward of the first exchange entry only; the key stays 0 when that entry
            // or its reward is absent.
            int32_t reward = 0;
            if (attr.exchange && !attr.exchange->exchangeInventory.empty() && attr.exchange->exchangeInventory.front() &&
                attr.exchange->exchangeInventory.front()->exchangeReward)
                reward = protocol::ItemKeyOf(*attr.exchange->exchangeInventory.front()->exchangeReward);
            cell.bgColor = kGreen;
            cell.iconAsset = ItemIcon(reward);
            cell.blinkingCond = BlinkingCondition::ResExchangeable;
            cell.blinkingEleId = id;
        } else if (kinds & kField) {
            // Crop fields are tested before the crop_movable tag, so an element matching both gets
            // this colour rather than the later one.
            cell.bgColor = "#BF731D";
            cell.iconAsset = ItemIcon(FirstPoolItem(attr));
        } else if (kinds & kFishPond) {
            cell.bgColor = "#0072F8";
            cell.iconAsset = std::string("icon_digital_1001");
        } else if (HasTag(attr, "main_home") || HasTag(attr, "home_warehouse") || HasTag(attr, "workshop") ||
                   HasTag(attr, "workshop_farmgrid")) {
            cell.bgColor = kGreen;
            // The icon name comes from the model id and is used only if the asset exists;
            // otherwise the cell keeps its colour with an empty icon name.
            const std::string icon = attr.modelId ? "icon_" + *attr.modelId : std::string();
            cell.iconAsset = attr.modelId && engine::AssetLoader::Exists(icon) ? icon : std::string();
        } else if ((kinds & kDecoration) && HasTag(attr, "landmark")) {
            cell.bgColor = kGreen;
            cell.iconAsset = std::string();
        } else if (HasTag(attr, "crop_movable")) {
            cell.bgColor = "#7EBB3A";
            cell.iconAsset = ItemIcon(FirstPoolItem(attr));
        } else {
            return false;
        }
        return true;
    }

    // Keeps one cluster per grid cell and one counter per cluster and product. Fields with
    // products A, B, A in one cell give a single cluster with counters A = 2 and B = 1. The
    // vectors preserve the order of arrival that tie-breaking relies on; the dictionaries only
    // store indexes into them, so entries must not be removed or reordered.
    void CountCluster(GridCellXZ at, int32_t item) {
        const int64_t cell = PackCell(at);
        int32_t index;
        if (const int32_t* found = clusterIndex_.Find(cell)) {
            index = *found;
        } else {
            index = int32_t(clusters_.size());
            clusters_.push_back({at});
            clusterIndex_.Set(cell, index);
        }
        // The cluster index fills the high half and the item key the low half, so the same product
        // in two cells is counted apart.
        const int64_t key = int64_t(uint64_t(uint32_t(index)) << 32 | uint32_t(item));
        if (const int32_t* counted = itemIndex_.Find(key)) {
            ++clusterItems_[size_t(*counted)].count;
        } else {
            itemIndex_.Set(key, int32_t(clusterItems_.size()));
            clusterItems_.push_back({index, item, 1});
        }
    }

    // The one place where a tile is claimed. It does not check for an earlier claim itself, so
    // callers test Taken first.
    void Add(int32_t tile, GridCellXZ at, MiniMapTileCfg cell) {
        // Widened to 64 bits first, because the absolute value of the smallest int32 does not fit
        // in an int32. Index 9999 passes and 10000 is skipped, on either side of the origin.
        if (std::abs(int64_t(at.x)) >= MiniMapConfigBuilder::kMaxCellIndex ||
            std::abs(int64_t(at.z)) >= MiniMapConfigBuilder::kMaxCellIndex) {
            engine::Log::Warning("mini-map: tile " + std::to_string(tile) + " at cell (" + std::to_string(at.x) + ", " +
                                 std::to_string(at.z) + ") is beyond the map: skipped");
            // Returns before the tile is marked as taken, so a later pass may still try it.
            return;
        }
        cell.tileId = tile;
        cell.tileIndexX = at.x;
        cell.tileIndexZ = at.z;
        auto made = std::make_shared<MiniMapTileCfg>(std::move(cell));
        taken_.Add(tile);
        cfg_.tileCfg.push_back(std::move(made));
    }

    struct Cluster {
        GridCellXZ at;
        int32_t bestItem = 0;
        int32_t bestCount = 0;
    };
    struct ClusterItem {
        int32_t cluster;
        int32_t item;
        int32_t count;
    };

    const LandDetail& land_;
    MiniMapCfg& cfg_;
    engine::HashSet<int32_t> taken_;
    std::vector<Cluster> clusters_;            // in the order first met
    std::vector<ClusterItem> clusterItems_;    // likewise
    engine::Dictionary<int64_t, int32_t> clusterIndex_;  // packed cell -> clusters_ index
    engine::Dictionary<int64_t, int32_t> itemIndex_;     // cluster and item -> clusterItems_ index
};

}  // namespace

std::shared_ptr<MiniMapCfg> MiniMapConfigBuilder::Build(bool includeResourceClusters) {
    const auto& land = HomelandContext::LandDetail;
    if (!land) return std::make_shared<MiniMapCfg>();
    return Build(*land, includeResourceClusters);
}

std::shared_ptr<MiniMapCfg> MiniMapConfigBuilder::Build(const LandDetail& land, bool includeResourceClusters) {
    auto cfg = std::make_shared<MiniMapCfg>();
    Builder builder(land, *cfg);
    // Must run before the cluster pass, which reads the counts gathered here.
    builder.AddElementTiles(includeResourceClusters);
    if (includeResourceClusters) builder.AddResourceClusterTiles();
    builder.AddGroundTiles();
    builder.BuildRegions();
    return cfg;
}
