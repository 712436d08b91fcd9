/*
 * Unlocks a tile against invested items and carries the unlock on to its surroundings.
 * TryUnlockTile takes what is offered, may settle the rest by conversion, then opens the tile,
 * pays its rewards and calls UnlockNeighbours, which creates adjoining tiles and unlocks elements
 * waiting on the open ones. Items move through the Access callbacks, while costs, rewards and new
 * ids are gathered in one response. Tile state 1 means open and 0 locked.
 */
#include "game/homeland/TileUnlockLogic.h"

#include <algorithm>

#include "engine/base/HashSet.h"
#include "game/homeland/CostSettlement.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/LandDetailExtensions.h"
#include "game/items/ItemKeys.h"
#include "model/Item.h"
#include "proto/game/response.pb.h"

using namespace homeland_model;

namespace {
// Null when there is no basic part or no unlock configuration; callers take that as nothing to pay
// and nothing to reward.
const ::Core::Model::Component::Unlock::UnlockCfg* CfgOf(const TileInfoProfile& profile) {
    return profile.basic ? profile.basic->unlockCfg.get() : nullptr;
}
}  // namespace

// False does not mean that nothing happened: items invested before the unlock failed stay on the
// tile and are listed as costs, so a tile can be paid off over several calls. investMap is both
// input and output.
bool TileUnlockLogic::TryUnlockTile(int32_t operatorId, int32_t tileId, google::protobuf::Map<int32_t, int64_t>* investMap,
                                    response::ElementOperateResp& resp, bool isFill) {
    std::shared_ptr<TileData> tile;
    std::shared_ptr<TileInfoProfile> profile;
    if (!LandDetailExtensions::TryGetTile(tileId, tile) || tile->state == 1 ||
        !LandDetailExtensions::TryGetTileProfile(tileId, profile))
        return false;
    auto* detail = resp.add_resplist();
    detail->set_id(tileId);

    // Invest what is offered, bounded by what is missing and by what the payer holds; the invest
    // map then lists only what was taken.
    google::protobuf::Map<int32_t, int64_t> taken;
    if (const auto* cfg = CfgOf(*profile); cfg && investMap) {
        for (const auto& [key, need] : cfg->requiredItems) {
            const int64_t had = tile->investedResMap.GetValueOrDefault(key, 0);
            auto offered = investMap->find(key);
            if (need - had < 1 || offered == investMap->end()) continue;
            // Without a GetHeld callback the payer counts as holding nothing, so nothing is taken.
            const int64_t held = Access.GetHeld ? std::max<int64_t>(0, Access.GetHeld(operatorId, key)) : 0;
            // With 10 needed, 4 already invested, 8 offered and 5 held, this takes min(8, 6, 5) =
            // 5 and the tile stands at 9.
            const int64_t pay = std::min({offered->second, need - had, held});
            if (pay < 1) continue;
            tile->investedResMap.SetItem(key, had + pay);
            if (Access.Remove) Access.Remove(operatorId, key, pay);
            *detail->add_costs() = protocol::ItemFromKey(key, pay);
            taken[key] = pay;
        }
    }
    // Has to precede TryPayRemaining, which hands this map to the settlement as the amounts
    // invested.
    if (investMap) *investMap = taken;

    if (!IsFullyInvested(*profile, *tile)) {
        if (!isFill || !TryPayRemaining(operatorId, *profile, *tile, investMap, *detail)) return false;
    }
    // Set before UnlockNeighbours runs, because the elements waiting on this tile are checked
    // against its unlocked state.
    tile->state = 1;
    tile->investedResMap.Clear();
    auto* unlocked = resp.add_unlockelementlist();
    unlocked->set_id(tileId);
    // Rewards go to the response's operatefromid while costs came from operatorId, so the caller
    // must have filled that field beforehand.
    PayRewards(*profile, resp.operatefromid(), *unlocked);
    UnlockNeighbours(*profile, resp);
    // Writers of the tile's state read the map again: announce the change of the entry.
    LandDetailExtensions::LandDetail()->Data->tileMap.SetItem(tileId, tile);
    return true;
}

bool TileUnlockLogic::IsFullyInvested(const TileInfoProfile& profile, const TileData& tile) {
    const auto* cfg = CfgOf(profile);
    if (!cfg) return true;
    for (const auto& [key, need] : cfg->requiredItems) {
        const int64_t* have = tile.investedResMap.Find(key);
        if (!have || *have < need) return false;
    }
    return true;
}

bool TileUnlockLogic::TryPayRemaining(int32_t operatorId, const TileInfoProfile& profile, const TileData& tile,
                                      google::protobuf::Map<int32_t, int64_t>* investMap, response::OperateDetailResp& detail) {
    ResourceCost cost;
    cost.payerId = operatorId;
    // Only the gap is asked for: 10 needed with 9 invested leaves 1, and an overpaid item leaves
    // 0.
    if (const auto* cfg = CfgOf(profile))
        for (const auto& [key, need] : cfg->requiredItems)
            cost.required[key] = std::max<int64_t>(0, need - tile.investedResMap.GetValueOrDefault(key, 0));
    cost.invested = investMap;
    cost.GetHeld = Access.GetHeld;
    cost.Remove = Access.Remove;
    engine::Dictionary<int32_t, int64_t> converted;
    if (!CostSettlement::TrySettle(cost, converted)) return false;
    for (const auto& [currency, amount] : converted) *detail.add_costs() = protocol::ItemFromKey(currency, amount);
    return true;
}

void TileUnlockLogic::PayRewards(const TileInfoProfile& profile, int32_t receiver, response::UnlockElementData& data) {
    const auto* cfg = CfgOf(profile);
    if (!cfg) return;
    for (const auto& reward : cfg->unlockRewards) {
        if (!reward) continue;
        const int32_t key = ItemKeys::KeyOf(*reward);
        if (Access.Add) Access.Add(receiver, key, reward->count);
        *data.add_items() = protocol::ItemFromKey(key, reward->count);
    }
}

void TileUnlockLogic::UnlockNeighbours(const TileInfoProfile& profile, response::ElementOperateResp& resp) {
    engine::HashSet<int32_t> open;
    if (!profile.basic) return;
    // The tile itself is included, so elements waiting on it are handled together with those of
    // its neighbours.
    open.Add(profile.basic->id);
    for (int32_t id : profile.basic->nearIds) {
        std::shared_ptr<TileData> created;
        // A neighbour with a cost is created locked, ready for investment, and is not walked
        // further. One that already exists makes TryCreateTile return false.
        if (TryCreateTile(id, resp, created) && created->state == 1) open.Add(id);
    }
    std::vector<int32_t> gathered;
    for (int32_t tileId : open) {
        std::vector<int32_t> ids;
        if (TryUnlockTileElements(tileId, resp, ids)) gathered.insert(gathered.end(), ids.begin(), ids.end());
    }
    // Elements unlocked just now may unlock others keyed by them in the tile index.
    for (int32_t id : gathered) {
        // These ids are not followed up, so the chain ends after this second pass.
        std::vector<int32_t> more;
        TryUnlockTileElements(id, resp, more);
    }
}

bool TileUnlockLogic::TryCreateTile(int32_t tileId, response::ElementOperateResp& resp, std::shared_ptr<TileData>& tile) {
    std::shared_ptr<TileData> existing;
    std::shared_ptr<TileInfoProfile> profile;
    auto land = LandDetailExtensions::LandDetail();
    // An existing tile is refused, which keeps its state and invested amounts from being
    // overwritten.
    if (!land || !land->Data || LandDetailExtensions::TryGetTile(tileId, existing) ||
        !LandDetailExtensions::TryGetTileProfile(tileId, profile))
        return false;
    auto* data = resp.add_unlockelementlist();
    data->set_id(tileId);
    tile = std::make_shared<TileData>();
    tile->id = tileId;
    const auto* cfg = CfgOf(*profile);
    // A tile that costs nothing opens at once and pays its rewards below; a single required item
    // is enough to leave it locked.
    tile->state = !cfg || cfg->requiredItems.Empty() ? 1 : 0;
    if (tile->state == 1 && cfg) PayRewards(*profile, resp.operatefromid(), *data);
    land->Data->tileMap.SetItem(tileId, tile);
    return true;
}

bool TileUnlockLogic::TryUnlockTileElements(int32_t tileId, response::ElementOperateResp& resp, std::vector<int32_t>& ids) {
    auto land = LandDetailExtensions::LandDetail();
    if (!land) return false;
    const auto* waiting = land->ElementsByRequiredTile.Find(tileId);
    if (!waiting) return false;
    // Copied because unlocking writes elementMap and runs OnElementUnlocked, either of which could
    // change the index during the walk.
    const std::vector<int32_t> candidates(waiting->begin(), waiting->end());
    for (int32_t id : candidates) {
        std::shared_ptr<ElementData> element;
        if (!TryUnlockElement(id, element)) continue;
        resp.add_unlockelementlist()->set_id(id);
        ids.push_back(id);
    }
    return !ids.empty();
}

bool TileUnlockLogic::TryUnlockElement(int32_t elementId, std::shared_ptr<ElementData>& element) {
    std::shared_ptr<ElementData> existing;
    std::shared_ptr<ElementInfoProfile> profile;
    auto land = LandDetailExtensions::LandDetail();
    // An element that already has data is refused, so its level is not reset.
    if (!land || !land->Data || ElementDataExtensions::TryGetElementData(elementId, existing) ||
        !ElementDataExtensions::TryGetProfile(elementId, profile) ||
        !IsUnlockConditionMet(profile->basic ? profile->basic->unlock.get() : nullptr))
        return false;
    element = std::make_shared<ElementData>();
    element->id = elementId;
    const int32_t initLv = profile->attr && profile->attr->init ? profile->attr->init->initLv : 0;
    // Set without an event because the element is not in the land's map yet.
    element->levelStage->lv.SetValueWithoutEvent(initLv);
    land->Data->elementMap.SetItem(elementId, element);
    // Called after the insertion, so the callback can find the element in the map.
    if (Access.OnElementUnlocked) Access.OnElementUnlocked(elementId);
    return true;
}

// Every listed tile must be unlocked and every listed element above level 0; empty lists pass. An
// element that lists tiles 3 and 4 stays locked while only 3 is open.
bool TileUnlockLogic::IsUnlockConditionMet(const ElementUnlockInfo* unlock) {
    if (!unlock) return true;
    for (int32_t tile : unlock->ids)
        if (!LandDetailExtensions::IsTileUnlocked(tile)) return false;
    for (int32_t id : unlock->eleIds) {
        std::shared_ptr<ElementData> e;
        if (!ElementDataExtensions::TryGetElementData(id, e) || !e->levelStage || e->levelStage->lv.Value() <= 0)
            return false;
    }
    return true;
}
