/*
 * Finds harvestable crops near a point and sends the updates that harvest them. TryFindNearestCrop
 * and HarvestAround both gather unlocked tiles with CollectTiles, walk the land's per-tile element
 * index and filter it with IsCrop and IsHarvestable. BuildCropUpdate then turns a chosen crop into
 * a request. The crop handed to HarvestAround is sent as given, without those checks.
 */
#include "game/homeland/SummonedHarvest.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "game/guide/ConditionGuideCheck.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementProductLogic.h"
#include "game/homeland/ElementStorageLogic.h"
#include "game/homeland/EntityCapabilities.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/HomelandLogic.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/LandDetailExtensions.h"
#include "game/homeland/MapGrid.h"
#include "game/homeland/EleEntity.h"
#include "game/survival/ui/CropEntity.h"
#include "game/birds/BirdPerches.h"
#include "game/fishing/ui/CropFishPondEntity.h"
#include "model/Shop.h"

using engine::Vector3;

void SummonedHarvest::SetSummonedActive(int32_t creatureId, bool active) {
    auto d = HomelandContext::LandDetail;
    if (!d || !d->Summoned || creatureId == 0) return;
    auto& list = d->Summoned->ActiveSummoned;
    const bool present = std::find(list.begin(), list.end(), creatureId) != list.end();
    if (active && !present) list.Add(creatureId);
    if (!active && present) list.Remove(creatureId);
}

namespace {
// Depth counts the steps already taken: the call with 0 adds the neighbours and recurses with 1,
// which adds theirs and stops. A locked tile is neither added nor walked through, so a tile
// reachable only across it is left out.
void AddUnlockedNeighbours(int32_t tileId, engine::HashSet<int32_t>& tiles, int depth) {
    std::shared_ptr<homeland_model::TileInfoProfile> profile;
    if (!LandDetailExtensions::TryGetTileProfile(tileId, profile) || !profile || !profile->basic) return;
    for (int32_t near : profile->basic->nearIds) {
        if (!LandDetailExtensions::IsTileUnlocked(near)) continue;
        tiles.Add(near);
        if (depth < 1) AddUnlockedNeighbours(near, tiles, depth + 1);
    }
}
}  // namespace

bool SummonedHarvest::CollectTiles(const Vector3& point, engine::HashSet<int32_t>& tiles) {
    const int32_t tile = MapGrid::TileIdOfKey(MapGrid::CellKey(point));
    if (tile == 0 || !LandDetailExtensions::IsTileUnlocked(tile)) return false;
    AddUnlockedNeighbours(tile, tiles, 0);
    // The set can still be empty here, when the tile is unlocked but none of its neighbours is.
    return true;
}

bool SummonedHarvest::IsHarvestable(int32_t elementId, const Vector3& point, float radius, EleEntity*& entity) {
    // Stays null on every refusal below; it is set only once all checks have passed.
    entity = nullptr;
    EleEntity* found = nullptr;
    if (!ElementEntities::TryFind(elementId, found) || !found) return false;
    if (dynamic_cast<CropBirdEntity*>(found) || dynamic_cast<CropFishPondEntity*>(found)) return false;
    // A plot counts only while its own stage calls for the same operation as its group's current
    // stage. Plots without data skip this test.
    if (auto* plot = dynamic_cast<CropStageEntity*>(found); plot && plot->HasData()) {
        if (!plot->Group) return false;
        if (plot->OperateTypeOf(plot->Stage()) != plot->OperateTypeOf(plot->Group->CurrentStage())) return false;
    }
    // The limit is inclusive: with radius 3 a crop at exactly 3 passes.
    if (Vector3::Distance(found->GetTransform()->Position(), point) > radius) return false;
    const auto* stage = ElementDataExtensions::FindProductStage(elementId);
    if (!stage) return false;
    // CanHarvest is asked only about a growing stage; one that is not growing passes here
    // directly.
    if (ElementProductLogic::IsGrowing(*stage) &&
        !ElementProductLogic::CanHarvest(stage, ElementDataExtensions::FindProfile(elementId)))
        return false;
    if (!ElementDataExtensions::CanInteract(elementId)) return false;
    const auto& logic = HomelandContext::Logic;
    // Checked for the player because the products go to the player's storage. One free unit is
    // enough, and with none no crop counts as harvestable, so a search finds nothing.
    if (!logic || logic->Storages().GetFreeSpace(EleEntity::PlayerId()) <= 0) return false;
    entity = found;
    return true;
}

namespace {
bool IsCrop(int32_t elementId) {
    const auto* profile = ElementDataExtensions::FindProfile(elementId);
    return profile && profile->attr && profile->attr->eleType == static_cast<int32_t>(public_::ElementTypeCrop);
}
}  // namespace

bool SummonedHarvest::TryFindNearestCrop(const Vector3& point, float radius, EleEntity*& entity) {
    entity = nullptr;
    engine::HashSet<int32_t> tiles;
    const auto land = LandDetailExtensions::LandDetail();
    if (!land || !CollectTiles(point, tiles)) return false;
    // Also an upper bound: a crop 9999 or more away is not chosen, whatever the radius.
    float best = 9999.0f;
    for (int32_t tile : tiles) {
        const auto* ids = land->ElementsByTile.Find(tile);
        if (!ids) continue;
        for (int32_t id : *ids) {
            EleEntity* candidate = nullptr;
            if (!IsCrop(id) || !IsHarvestable(id, point, radius, candidate)) continue;
            const float d = Vector3::Distance(candidate->GetTransform()->Position(), point);
            if (d < best) {
                best = d;
                entity = candidate;
            }
        }
    }
    return entity != nullptr;
}

// Building the update also plays the crop's hit effect, so call it once per crop and only for one
// that is about to be sent. A null entity gives an empty request.
request::OperateElementInfo SummonedHarvest::BuildCropUpdate(EleEntity* entity) {
    request::OperateElementInfo info;
    if (!entity) return info;
    if (auto* harvestable = dynamic_cast<IHarvestable*>(entity)) harvestable->PlayHitEffect();
    info.set_eleid(entity->id);
    if (const auto* stage = ElementDataExtensions::FindProductStage(entity->id)) {
        for (const auto& [slot, product] : stage->productInfoMap) {
            if (!product) continue;
            // A total of 5 with a count of 2 sends 3; a slot with nothing left is omitted from the
            // map.
            const int32_t left = product->allProductCnt.Value() - product->productCnt.Value();
            if (left > 0) (*info.mutable_influencemap())[slot] = left;
        }
        info.set_state(stage->stage.Value());
    }
    return info;
}

void SummonedHarvest::HarvestAround(EleEntity* entity, float radius) {
    if (!entity) return;
    const int32_t player = EleEntity::PlayerId();
    // Goes out before the land is consulted, so this crop's update is sent even when no
    // surrounding tiles can be collected.
    ElementDataExtensions::SendOperate(public_::ElementOperateCropUpdate, player, BuildCropUpdate(entity), false);
    engine::HashSet<int32_t> tiles;
    const auto land = LandDetailExtensions::LandDetail();
    const Vector3 at = entity->GetTransform()->Position();
    if (!land || !CollectTiles(at, tiles)) return;
    engine::Dictionary<int32_t, request::OperateElementInfo> around;
    for (int32_t tile : tiles) {
        const auto* ids = land->ElementsByTile.Find(tile);
        if (!ids) continue;
        for (int32_t id : *ids) {
            EleEntity* crop = nullptr;
            // The centre crop was sent above, and an id met under a second tile is skipped before
            // BuildCropUpdate could play its hit effect again.
            if (id == entity->id || around.ContainsKey(id) || !IsCrop(id) || !IsHarvestable(id, at, radius, crop)) continue;
            around.Add(id, BuildCropUpdate(crop));
        }
    }
    if (around.Count() > 0)
        ElementDataExtensions::SendOperateBatch(public_::ElementOperateCropUpdate, player, around, false);
}
