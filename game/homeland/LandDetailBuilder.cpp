/*
 * Turns a land's type, id and map into the detail and entity store a scene runs on.
 * BuildLandDetail first creates the detail from the stored records, then fills it: stored parts,
 * profiles from the configuration, and last the indices, which are derived from the filled detail.
 * Records and bundles are shared with the pools and the user data, not copied, so changes made
 * through the detail are visible there too. Subclasses step in through the two virtual methods for
 * creating and filling.
 */
#include "game/homeland/LandDetailBuilder.h"

#include <vector>

#include "game/homeland/LandRegistry.h"
#include "game/homeland/LandDetailIndexer.h"
#include "game/app/GameData.h"
#include "game/survival/MapEntity.h"
#include "model/LandConfig.h"
#include "model/UserData.h"

using namespace homeland_model;

std::shared_ptr<LandDetail> LandDetailBuilder::BuildLandDetail() {
    // An override may return null; the null is then passed on without the filling step.
    auto detail = CreateLandDetail();
    if (detail) FillLandDetail(*detail);
    return detail;
}

std::shared_ptr<MapEntityStore> LandDetailBuilder::BuildEntityStore() {
    auto store = std::make_shared<MapEntityStore>();
    if (args_.Map) store->MapEntity = engine::Ref<engine::GameObject>(args_.Map->GetGameObject());
    return store;
}

// Parts that are not found stay null. The LandDetail constructor replaces those with new objects,
// while FillLandDetail keeps what the detail already has.
LandDetail::Parts LandDetailBuilder::StoredParts() const {
    LandDetail::Parts parts;
    const int32_t id = args_.LandId;
    if (auto* pool = LandRegistry::LandPool())
        if (const auto* data = pool->detailMap.Find(id); data && *data) parts.Data = *data;
    if (auto* local = LandRegistry::LocalLandPool())
        if (const auto* data = local->detailMap.Find(id); data && *data) parts.LocalData = *data;
    if (auto user = GameData::UserPtr()) {
        parts.ActivityOutputs = user->outputData;
        parts.Effects = user->effect;
        parts.Buffs = user->buff;
    }
    return parts;
}

std::shared_ptr<LandDetail> LandDetailBuilder::CreateLandDetail() {
    auto detail = std::make_shared<LandDetail>(StoredParts());
    detail->LandId = args_.LandId;
    detail->LandType = args_.LandType;
    return detail;
}

void LandDetailBuilder::FillLandDetail(LandDetail& d) {
    const int32_t id = args_.LandId;
    // Read again because an override of CreateLandDetail may have started from other parts; stored
    // ones take precedence wherever they exist.
    auto parts = StoredParts();
    if (parts.Data) d.Data = std::move(parts.Data);
    if (parts.LocalData) d.LocalData = std::move(parts.LocalData);
    if (parts.ActivityOutputs) d.ActivityOutputs = std::move(parts.ActivityOutputs);
    if (parts.Effects) d.Effects = std::move(parts.Effects);
    if (parts.Buffs) d.Buffs = std::move(parts.Buffs);
    std::shared_ptr<LandRegistry::LandInfo> info;
    // A land without configuration gets no profiles here and keeps its default scale, theme and
    // rule, yet the indices are still built over whatever the detail holds.
    if (LandRegistry::TryGetLandInfo(id, info) && info) FillProfiles(d, *info, LandRegistry::MapAttributes());
    LandDetailIndexer::BuildElementIndices(d);
    LandDetailIndexer::BuildTileGridIndex(d);
}

void LandDetailBuilder::FillProfiles(LandDetail& d, const ::Core::Model::WorldV2::LandConfig::LandInfo& info,
                                     const ::Core::Model::WorldV2::LandConfig::MapAttrCfgBundle* attrs) {
    // Profiles are made from their two parts at once (no default parts made and dropped), each
    // table's in one block the profiles share ownership of.
    d.TileProfiles.EnsureCapacity(d.TileProfiles.Count() + info.tileMap.Count());
    // An upper bound, since ids already present are skipped below: 10 existing profiles and 40
    // configured elements reserve room for 50, even if some ids coincide.
    d.ElementProfiles.EnsureCapacity(d.ElementProfiles.Count() + info.elementMap.Count());
    if (info.tileMap.Count() > 0) {
        auto block = std::make_shared<std::vector<TileInfoProfile>>();
        block->reserve(info.tileMap.Count());  // no reallocation: the profiles point into it
        for (const auto& [tileId, tile] : info.tileMap) {
            // A profile already in the detail wins over the configured one, so a subclass can put
            // in its own beforehand. Skipping only leaves reserved room unused; the block never
            // grows past its reservation.
            if (d.TileProfiles.ContainsKey(tileId)) continue;
            std::shared_ptr<::Core::Model::WorldV2::LandTile::TileAttrInfo> attr;
            if (attrs && tile)
                if (const auto* a = attrs->tileAttrMap.Find(tile->attrId)) attr = *a;
            auto& profile = block->emplace_back(TileInfoProfile{tile, std::move(attr)});
            // This pointer refers to one profile but shares ownership of the whole block, so a
            // single profile still in use keeps all the profiles of its table in memory.
            d.TileProfiles.Set(tileId, std::shared_ptr<TileInfoProfile>(block, &profile));
        }
    }
    if (info.elementMap.Count() > 0) {
        auto block = std::make_shared<std::vector<ElementInfoProfile>>();
        block->reserve(info.elementMap.Count());  // no reallocation: the profiles point into it
        for (const auto& [eleId, element] : info.elementMap) {
            if (d.ElementProfiles.ContainsKey(eleId)) continue;
            std::shared_ptr<ElementAttrInfo> attr;
            if (attrs && element)
                if (const auto* a = attrs->elementAttrMap.Find(element->attrId)) attr = *a;
            // The attributes stay null when there is no bundle, the element is null or its
            // attribute id is unknown; the profile is made all the same.
            auto& profile = block->emplace_back(ElementInfoProfile{element, std::move(attr)});
            d.ElementProfiles.Set(eleId, std::shared_ptr<ElementInfoProfile>(block, &profile));
        }
    }
    d.ScaleFactor = info.scaleFactor;
    // Groups and regions are replaced as a whole, unlike the profiles above, which are merged into
    // those present.
    d.ElementGroups.Clear();
    d.ElementGroups.EnsureCapacity(info.groupMap.Count());
    for (const auto& [gid, g] : info.groupMap) d.ElementGroups.Set(gid, g);
    d.Regions.Clear();
    d.Regions.EnsureCapacity(info.regionMap.Count());
    for (const auto& [rid, r] : info.regionMap) d.Regions.Set(rid, r);
    d.ThemeId = info.themeId;
    const auto* env = attrs ? attrs->envPool.Find(info.envId) : nullptr;
    // Both a missing entry and an entry holding null lead to the shared default.
    d.Environment = env && *env ? *env : LandDetail::DefaultEnvironment();
    const auto* rule = attrs ? attrs->operationRuleMap.Find(info.operationRuleId) : nullptr;
    // The fallback rule is made new for each land because it can be modified, whereas the default
    // environment is const and can be shared.
    d.OperationRule = rule && *rule ? *rule : std::make_shared<MapOperationRule>();
}

std::shared_ptr<LandDetail> HomelandLandDetailBuilder::CreateLandDetail() {
    auto detail = LandDetailBuilder::CreateLandDetail();
    // Set on creation and not touched by the filling step, so the value lasts into the finished
    // detail. The base method always returns an object, so no null check is needed.
    detail->ShowResourceClusters = false;
    return detail;
}
