/*
 * Answers questions about elements by joining the current land's records, reached through
 * HomelandContext::LandDetail, with the profiles and tables of the configuration. The TryGet
 * functions report a missing land, record or profile as false, so callers need no check of their
 * own beforehand. Slots, bag and crafting queue are read through Data and Lookup, configuration
 * parts through AttrPart, and GetElementProfile gathers the land's records into one object.
 * SendSimpleOperate is the exception: it sends a request instead of reading.
 */
#include "game/homeland/ElementQuery.h"

#include <cmath>

#include "game/items/ItemStorageAccess.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/app/ConditionService.h"
#include "game/app/ConfigTables.h"
#include "game/items/ItemKeys.h"

using namespace homeland_model;
using namespace ::Core::Model::WorldV2::ElementConfig;

namespace {
// A null entry counts as absent. On failure the output keeps its earlier value, unlike AttrPart,
// which clears it first.
template <class V, class Map>
bool Lookup(const Map& map, int32_t id, std::shared_ptr<V>& out) {
    const auto* found = map.Find(id);
    if (!found || !*found) return false;
    out = *found;
    return true;
}

// The raw pointer does not keep the land's data alive, so fetch it anew in each query rather than
// storing it.
LandDetailData* Data() {
    const auto& d = HomelandContext::LandDetail;
    return d ? d->Data.get() : nullptr;
}

template <class V, class Get>
bool AttrPart(int32_t id, std::shared_ptr<V>& out, Get get) {
    out = nullptr;
    std::shared_ptr<ElementInfoProfile> profile;
    if (!ElementDataExtensions::TryGetProfile(id, profile) || !profile->attr) return false;
    out = get(*profile->attr);
    return out != nullptr;
}
}  // namespace

// Only the basic data is required. The results of the other look-ups are ignored on purpose, since
// an element may have no bag, slots or crafting queue, and those fields then stay null. The object
// is new on each call but shares the land's records, so later changes to them show through it.
std::shared_ptr<::Core::Model::WorldV2::Element::ElementDataProfile> ElementQuery::GetElementProfile(int32_t id) {
    std::shared_ptr<ElementData> data;
    if (!ElementDataExtensions::TryGetElementData(id, data)) return nullptr;
    auto profile = std::make_shared<::Core::Model::WorldV2::Element::ElementDataProfile>();
    profile->basic = data;
    ElementDataExtensions::TryGetProductStage(id, profile->productStage);
    TryGetBag(id, profile->elementBag);
    TryGetSlots(id, profile->elementSlot);
    TryGetCrafting(id, profile->crafting);
    return profile;
}

bool ElementQuery::IsVisibleWhenLocked(int32_t id) {
    std::shared_ptr<ElementInfoProfile> profile;
    return ElementDataExtensions::TryGetProfile(id, profile) && profile->attr &&
           profile->attr->tags.Contains(std::string("visible_when_locked"));
}

bool ElementQuery::IsBuilt(int32_t id) {
    std::shared_ptr<ElementData> data;
    return ElementDataExtensions::TryGetElementData(id, data) && IsBuiltData(*data);
}

// An element can have data and still be unbuilt: level 0 or a missing level stage both count as
// not built.
bool ElementQuery::IsBuiltData(const ElementData& data) { return data.levelStage && data.levelStage->lv.Value() > 0; }

// A profile without attributes sets no conditions, so interaction is allowed.
bool ElementQuery::CanInteract(const ElementInfoProfile& profile) {
    return !profile.attr || ConditionService::AreAllMet(profile.attr->interactCondList);
}

bool ElementQuery::HasItem(int32_t itemKey) { return ItemStorageAccess::GetCount(itemKey) != 0; }

bool ElementQuery::TryGetSlots(int32_t id, std::shared_ptr<ElementSlotData>& slots) {
    auto* d = Data();
    return d && Lookup(d->elementSlotMap, id, slots);
}

bool ElementQuery::TryGetBag(int32_t id, std::shared_ptr<ElementBagData>& bag) {
    auto* d = Data();
    return d && Lookup(d->elementBagMap, id, bag);
}

bool ElementQuery::TryGetCrafting(int32_t id, std::shared_ptr<ElementCraftingData>& crafting) {
    auto* d = Data();
    return d && Lookup(d->craftingQueueMap, id, crafting);
}

bool ElementQuery::TryGetAnimalElement(int32_t animalId, int32_t& elementId) {
    elementId = 0;
    auto* d = Data();
    const int32_t* found = d ? d->animalInElementMap.Find(animalId) : nullptr;
    if (!found) return false;
    elementId = *found;
    return true;
}

bool ElementQuery::HasFreeSlot(const ElementSlotData& slots) {
    // Unlocked slots may have no record yet. With 4 unlocked and 3 records one is free without
    // looking further; with 3 and 3 a record with occupant 0 is needed.
    if (slots.unlockSlotCnt.Value() > static_cast<int64_t>(slots.slotInfoMap.Count())) return true;
    for (const auto& entry : slots.slotInfoMap)
        if (entry && entry->occupant.Value() == 0) return true;
    return false;
}

int32_t ElementQuery::ComposeKey(int32_t type, int32_t id) { return ItemKeys::ComposeKey(type, id); }

// The state is 0 on failure, which by itself cannot be told from a real state of that value, so
// check the result.
bool ElementQuery::TryGetLevelState(int32_t id, int32_t& state) {
    state = 0;
    std::shared_ptr<ElementData> data;
    UpgradeState s;
    if (!ElementDataExtensions::TryGetElementData(id, data) || !ElementDataExtensions::TryGetUpgradeState(*data, s))
        return false;
    state = static_cast<int32_t>(s);
    return true;
}

// The tile in the land's data wins over the configured one, and 0 means no tile in both. An
// element with 0 in its data and 12 in its profile gives 12.
bool ElementQuery::TryGetTileOf(int32_t id, int32_t& tileId) {
    tileId = 0;
    std::shared_ptr<ElementData> data;
    if (ElementDataExtensions::TryGetElementData(id, data) && data->tileId != 0) {
        tileId = data->tileId;
        return true;
    }
    std::shared_ptr<ElementInfoProfile> profile;
    if (ElementDataExtensions::TryGetProfile(id, profile) && profile->basic && profile->basic->tileId != 0) {
        tileId = profile->basic->tileId;
        return true;
    }
    return false;
}

bool ElementQuery::TryGetProductInfo(int32_t id, std::shared_ptr<ProductInfo>& info) {
    return AttrPart(id, info, [](const ElementAttrInfo& a) { return a.product; });
}

bool ElementQuery::TryGetStorageInfo(int32_t id, std::shared_ptr<StorageInfo>& info) {
    return AttrPart(id, info, [](const ElementAttrInfo& a) { return a.storage; });
}

bool ElementQuery::TryGetCraftingInfo(int32_t id, std::shared_ptr<CraftingInfo>& info) {
    return AttrPart(id, info, [](const ElementAttrInfo& a) { return a.craft; });
}

int32_t ElementQuery::GetMaxLevel(const ElementAttrInfo& attr) { return GetMaxLevelOf(attr.level.get()); }

int32_t ElementQuery::GetMaxLevelOf(const LevelInfo* level) {
    if (!level || level->levelV2.empty()) return 0;
    // A maximum of -1 means the table decides: rows with levels 1, 2 and 3 give 3. This relies on
    // the highest level being the last row.
    if (level->maxLevel == -1) {
        const auto& last = level->levelV2.back();
        return last ? last->lv : 0;
    }
    return level->maxLevel;
}

bool ElementQuery::HasBit(int32_t value, int32_t bit) {
    // The remainder keeps the shift within 0 to 31, as shifting by 32 or more is undefined; bit 33
    // therefore reads bit 1.
    const uint32_t n = static_cast<uint32_t>(bit) % 32u;  // two's complement: -1 is bit 31
    return (static_cast<uint32_t>(value) >> n) & 1u;
}

int64_t ElementQuery::GetExchangeRewardCount(const ExchangeItemInfo& info) {
    const int64_t count = info.exchangeReward ? info.exchangeReward->count() : 0;
    const auto& d = HomelandContext::LandDetail;
    if (!d || !d->Buffs || !d->Buffs->sale) return count;
    const float* bonus = d->Buffs->sale->addPrice.Find(info.exchangeId);
    // Converting a float beyond the int64_t range is undefined, so an infinite, NaN or huge bonus
    // is ignored and the plain count returned. The limit lies just under 2^63. Otherwise a count
    // of 100 with a bonus of 7.9 gives 107, and with -7.9 it gives 93.
    if (!bonus || !std::isfinite(*bonus) || std::fabs(*bonus) >= 9.2e18f) return count;
    return count + static_cast<int64_t>(*bonus);  // toward zero
}

const ElementQuery::ElementModels& ElementQuery::GetElementModels() {
    // Static, so that the returned reference stays valid after the call when the tables are not
    // loaded; GetRecipes does the same.
    static const ElementModels empty;
    return ConfigTables::Res ? ConfigTables::Res->elementModel : empty;
}

const ElementQuery::Recipes& ElementQuery::GetRecipes() {
    static const Recipes empty;
    return ConfigTables::MapAttr ? ConfigTables::MapAttr->recipeInfoMap : empty;
}

// The entry carries only the element id, so this suits behaviours that need no further input.
void ElementQuery::SendSimpleOperate(public_::ElementOperate behavior, int32_t operatorId, int32_t elementId) {
    request::OperateElementInfo info;
    info.set_eleid(elementId);
    ElementDataExtensions::SendOperate(behavior, operatorId, info, false);
}
