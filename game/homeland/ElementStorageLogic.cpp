/*
 * Answers capacity and stock questions for an owner element and moves item counts in and out of
 * it. ElementStorageLogic looks up the owner's element type and forwards the call to the player's
 * or the warehouse's storage. The player side works on the shared item storages and is capped only
 * while the land's operation rule limits resources; the warehouse side works on a bag in the
 * land's elementBagMap, capped by level and buffs. Both read the current land anew on each call.
 * ApplyLevelCapacity stands apart: it raises the land's maxCapacity, which the limited player
 * storage then reads.
 */
#include "game/homeland/ElementStorageLogic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "foundation/kit/TimeKit.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementLookups.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/HomelandContext.h"
#include "game/items/ItemStorageSet.h"
#include "game/homeland/LandDetail.h"
#include "game/items/ItemStorageOps.h"

using namespace homeland_model;

namespace {
// Stands for "no limit" in the capacity and free space of an unlimited player storage.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// Borrowed pointer to the current land's details; null while there is no land, so callers check it
// first.
LandDetail* Detail() { return HomelandContext::LandDetail.get(); }

// The level configuration at list index level - 1, or null.
const ElementLevelCfg* LevelEntry(const ElementInfoProfile& profile, int32_t level) {
    if (!profile.attr || !profile.attr->level) return nullptr;
    const auto& list = profile.attr->level->levelV2;
    if (level < 1 || static_cast<size_t>(level) > list.size()) return nullptr;
    return list[static_cast<size_t>(level - 1)].get();
}

// An element without a level stage counts as level 0, for which LevelEntry gives null.
int32_t LevelOf(const ElementData& data) { return data.levelStage ? data.levelStage->lv.Value() : 0; }

// A float truncated toward zero into [lo, hi] (a plain cast of a value outside is undefined).
template <class I>
I TruncClamped(float v) {
    // Only NaN differs from itself; it becomes 0.
    if (!(v == v)) return 0;
    // The comparison has to be >=, because the largest int32_t, 2147483647, becomes 2147483648 as
    // a float, and casting that value back would overflow.
    if (v >= static_cast<float>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    if (v <= static_cast<float>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
    return static_cast<I>(v);
}
}  // namespace

// ---- PlayerStorage ----

namespace {
// The land's rule while its resource limit is on, else null.
[[gnu::always_inline]] inline const MapOperationRule* LimitRule() {
    const LandDetail* d = Detail();
    const MapOperationRule* rule = d ? d->OperationRule.get() : nullptr;
    return rule && rule->resLimitType == 1 && !rule->filterItem.Empty() ? rule : nullptr;
}
}  // namespace

bool PlayerStorage::IsLimited() const { return LimitRule() != nullptr; }

int64_t PlayerStorage::GetCapacity(int32_t) {
    if (!IsLimited()) return kMax;
    auto d = Detail();
    const int64_t max = d->Data ? d->Data->maxCapacity.Value() : 0;
    // The result stays within the 32-bit range even though maxCapacity and the return type are
    // 64-bit.
    return TruncClamped<int32_t>(static_cast<float>(max));
}

int64_t PlayerStorage::Used() const {
    if (!IsLimited()) return 0;
    int64_t used = 0;
    // Detail() and its rule are not null here, because IsLimited has just found them. A negative
    // count adds 0, so it cannot free space for another key.
    for (int32_t key : Detail()->OperationRule->filterItem) used += std::max<int64_t>(0, ItemStorageAccess::GetCount(key));
    return used;
}

int64_t PlayerStorage::GetFreeSpace(int32_t owner) {
    if (!IsLimited()) return kMax;
    // Holding more than the capacity, for example 120 of 100, gives 0 and not -20.
    return std::max<int64_t>(0, GetCapacity(owner) - Used());
}

int64_t PlayerStorage::GetHeld(int32_t, int32_t key) { return std::max<int64_t>(0, ItemStorageAccess::GetCount(key)); }

void PlayerStorage::Add(int32_t owner, int32_t key, int64_t count) {
    if (count <= 0) return;
    // Only the limited resources share the land's capacity; other items go in whole.
    if (const auto* rule = LimitRule(); rule && rule->filterItem.Contains(key)) {
        // The part that does not fit is dropped: with capacity 100 and 90 used over all limited
        // keys, adding 30 adds 10.
        count = std::min(count, GetFreeSpace(owner));
        if (count <= 0) return;
    }
    if (auto* s = ItemStorageSet::Player().StorageOf(key)) ItemStorageOps::AddCount(*s, key, count);
}

void PlayerStorage::Remove(int32_t, int32_t key, int64_t count) {
    if (count > 0) ItemStorageAccess::SubtractCount(key, std::min(count, GetHeld(0, key)));  // not below 0
}

// ---- WarehouseStorage ----

int64_t WarehouseStorage::BaseCapacity(int32_t owner) {
    std::shared_ptr<ElementInfoProfile> profile;
    std::shared_ptr<ElementData> data;
    // An owner without a storage attribute or without element data has capacity 0, and this case
    // gives no warning.
    if (!ElementDataExtensions::TryGetProfile(owner, profile) || !profile->attr || !profile->attr->storage ||
        !ElementDataExtensions::TryGetElementData(owner, data))
        return 0;
    const int32_t level = LevelOf(*data);
    if (const ElementLevelCfg* cfg = LevelEntry(*profile, level)) return cfg->capacity;
    // The owner fills the upper 32 bits and the level the lower 32, so each pair is warned about
    // once. The cast to uint32_t keeps the sign bits of a negative level out of the owner's half.
    if (warned_.Add((static_cast<int64_t>(owner) << 32) | static_cast<uint32_t>(level)))
        engine::Log::Warning("Warehouse " + std::to_string(owner) + " has no level configuration for level " +
                             std::to_string(level) + "; its base capacity is 0.");
    return 0;
}

namespace {
// Finds the owner's bag or creates it, and gives null only when there is no land data to put it
// in. A new bag gets its capacity and calTime without events before it enters the map, so it is
// complete once others can find it.
std::shared_ptr<ElementBagData> BagOf(WarehouseStorage& storage, int32_t owner) {
    std::shared_ptr<ElementBagData> bag;
    if (ElementQuery::TryGetBag(owner, bag)) return bag;
    auto d = Detail();
    if (!d || !d->Data) return nullptr;
    bag = std::make_shared<ElementBagData>();
    bag->capacity.SetValueWithoutEvent(storage.BaseCapacity(owner));
    bag->calTime.SetValueWithoutEvent(TimeKit::GetServerTime());
    d->Data->elementBagMap.SetItem(owner, bag);
    return bag;
}
}  // namespace

void WarehouseStorage::Refresh(int32_t owner) {
    // The bag stores the base capacity without the buff bonus. GetCapacity does not read this
    // value; it works out level and bonus again on each call.
    if (auto bag = BagOf(*this, owner)) bag->capacity.SetValue(BaseCapacity(owner));
}

float WarehouseStorage::GetCapacityBonus(int32_t owner) {
    std::shared_ptr<ElementInfoProfile> profile;
    auto d = Detail();
    if (!ElementDataExtensions::TryGetProfile(owner, profile) || !profile->attr || !d || !d->Buffs ||
        !d->Buffs->storageCapacity)
        return 0.0f;
    float bonus = 0.0f;
    const auto& add = d->Buffs->storageCapacity->addCapacity;
    // The bonuses of matching tags add up and do not multiply: tags worth 0.25 and 0.5 give 0.75.
    for (const auto& tag : profile->attr->tags)
        if (const float* v = add.Find(tag)) bonus += *v;
    return bonus;
}

int64_t WarehouseStorage::GetCapacity(int32_t owner) {
    // The bonus is a share on top of the base: base 200 with bonus 0.25 gives 1.25 * 200 = 250.
    const float capacity = (GetCapacityBonus(owner) + 1.0f) * static_cast<float>(BaseCapacity(owner));
    return TruncClamped<int64_t>(capacity);
}

int64_t WarehouseStorage::Used(int32_t owner) {
    std::shared_ptr<ElementBagData> bag;
    if (!ElementQuery::TryGetBag(owner, bag)) return 0;
    int64_t used = 0;
    // All items in the bag count toward the capacity, unlike the player's storage, where only the
    // filterItem keys do.
    for (const auto& [key, count] : bag->storageMap) used += count;
    return std::max<int64_t>(0, used);
}

int64_t WarehouseStorage::GetFreeSpace(int32_t owner) { return std::max<int64_t>(0, GetCapacity(owner) - Used(owner)); }

int64_t WarehouseStorage::GetHeld(int32_t owner, int32_t key) {
    std::shared_ptr<ElementBagData> bag;
    if (!ElementQuery::TryGetBag(owner, bag)) return 0;
    return bag->storageMap.GetValueOrDefault(key, 0);
}

void WarehouseStorage::Add(int32_t owner, int32_t key, int64_t count) {
    if (count <= 0) return;
    auto bag = BagOf(*this, owner);
    if (!bag) return;
    // Stores what fits and drops the rest: with capacity 250 and 240 used, adding 30 stores 10.
    // Callers that need the whole count stored must ask GetFreeSpace first.
    const int64_t add = std::min(count, GetFreeSpace(owner));
    if (add <= 0) return;
    bag->storageMap.SetItem(key, bag->storageMap.GetValueOrDefault(key, 0) + add);
}

void WarehouseStorage::Remove(int32_t owner, int32_t key, int64_t count) {
    if (count <= 0) return;
    auto bag = BagOf(*this, owner);
    if (!bag) return;
    // Taking more than is held leaves 0: 5 held minus 8 gives 0. The caller is not told about the
    // difference, so it should check GetHeld beforehand.
    bag->storageMap.SetItem(key, std::max<int64_t>(0, bag->storageMap.GetValueOrDefault(key, 0) - count));
}

// ---- ElementStorageLogic ----

ElementStorageLogic::ElementStorageLogic() = default;

ElementStorageLogic::~ElementStorageLogic() = default;

// The pointer refers to a member of this object: callers must not delete it or keep it longer than
// the object lives. The method is const but hands out a storage that can be changed, hence the
// const_cast. For other element types it returns false with a null storage, and the forwarding
// methods below then return 0 or do nothing.
bool ElementStorageLogic::TryGetStorage(int32_t owner, IElementStorage*& storage) const {
    storage = nullptr;
    const auto* profile = element_lookups::FindProfile(owner);
    if (!profile || !profile->attr) return false;
    switch (profile->attr->eleType) {
        case public_::ElementTypePlayer: storage = const_cast<PlayerStorage*>(&player_); return true;
        case public_::ElementTypeWarehouse: storage = const_cast<WarehouseStorage*>(&warehouse_); return true;
        default: return false;
    }
}

void ElementStorageLogic::RefreshCapacity(int32_t owner) {
    IElementStorage* s;
    if (TryGetStorage(owner, s)) s->Refresh(owner);
}
int64_t ElementStorageLogic::GetCapacity(int32_t owner) {
    IElementStorage* s;
    return TryGetStorage(owner, s) ? s->GetCapacity(owner) : 0;
}
int64_t ElementStorageLogic::GetHeld(int32_t owner, int32_t key) {
    IElementStorage* s;
    return TryGetStorage(owner, s) ? s->GetHeld(owner, key) : 0;
}
void ElementStorageLogic::Add(int32_t owner, int32_t key, int64_t count) {
    IElementStorage* s;
    if (TryGetStorage(owner, s)) s->Add(owner, key, count);
}
void ElementStorageLogic::Remove(int32_t owner, int32_t key, int64_t count) {
    IElementStorage* s;
    if (TryGetStorage(owner, s)) s->Remove(owner, key, count);
}
int64_t ElementStorageLogic::GetFreeSpace(int32_t owner) {
    IElementStorage* s;
    return TryGetStorage(owner, s) ? s->GetFreeSpace(owner) : 0;
}
float ElementStorageLogic::GetCapacityBonus(int32_t owner) {
    IElementStorage* s;
    return TryGetStorage(owner, s) ? s->GetCapacityBonus(owner) : 0.0f;
}

// Each call adds the step again, so it must run once per level gained, after the new level has
// been set.
void ElementStorageLogic::ApplyLevelCapacity(int32_t elementId) {
    std::shared_ptr<ElementInfoProfile> profile;
    std::shared_ptr<ElementData> data;
    auto d = Detail();
    if (!d || !d->Data || !ElementDataExtensions::TryGetProfile(elementId, profile) || !profile->attr ||
        !ElementDataExtensions::HasCapability(*profile->attr, public_::Capability_Level) ||
        !ElementDataExtensions::TryGetElementData(elementId, data))
        return;
    const int32_t level = LevelOf(*data);
    const ElementLevelCfg* cfg = LevelEntry(*profile, level);
    if (!cfg) {
        engine::Log::Warning("Element " + std::to_string(elementId) + " has no level configuration for level " +
                             std::to_string(level) + "; the land's capacity is unchanged.");
        return;
    }
    const ElementLevelCfg* before = level - 1 >= 1 ? LevelEntry(*profile, level - 1) : nullptr;
    // addCap is a running total per level, so only the difference to the level before is added: 50
    // at level 2 and 80 at level 3 add 30 on reaching level 3. Level 1 has nothing before it and
    // adds its full addCap.
    const int64_t step = cfg->addCap - (before ? before->addCap : 0);
    d->Data->maxCapacity.SetValue(d->Data->maxCapacity.Value() + step);
}
