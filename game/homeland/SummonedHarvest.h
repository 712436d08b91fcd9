#pragma once
// What a summoned creature harvests for the player: the nearest harvestable crop on the unlocked
// tiles around a point, and the crop updates that take every unit left on a crop and on the
// harvestable crops around it, sent through the dispatcher with the player character as the
// operator (so the products land in the player's storage and the server checks them as the
// player's own harvests). SetSummonedActive keeps the land's list of active creatures.
#include <cstdint>

#include "engine/base/HashSet.h"
#include "engine/math/Vector3.h"
#include "proto/game/request.pb.h"

class EleEntity;

class SummonedHarvest {
public:
    // Id 0 does nothing; an id is listed at most once.
    static void SetSummonedActive(int32_t creatureId, bool active);
    // The nearest crop (straight-line distance) that IsHarvestable within `radius`; a tie keeps
    // the first in walking order (tiles in collection order, each tile's elements in index order).
    static bool TryFindNearestCrop(const engine::Vector3& point, float radius, EleEntity*& entity);
    // One crop update for the entity, then one batch for every harvestable crop around it.
    static void HarvestAround(EleEntity* entity, float radius);
    // The unlocked neighbours of the point's tile and their unlocked neighbours (the tile itself
    // only as a neighbour's neighbour); false when the point's cell has no unlocked tile.
    static bool CollectTiles(const engine::Vector3& point, engine::HashSet<int32_t>& tiles);
    static bool IsHarvestable(int32_t elementId, const engine::Vector3& point, float radius, EleEntity*& entity);
    // eleId, every product slot's units left, the current stage.
    static request::OperateElementInfo BuildCropUpdate(EleEntity* entity);
};
