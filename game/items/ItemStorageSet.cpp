/*
 * Groups the player's storages, one base and one per land type, and routes an item key to the one
 * that holds it by the land type in its asset record. FromUser builds the group from the user data
 * as it stands at the call, so a later change of current land needs a new set. The observer
 * functions apply one handler to each storage in a set and hand the set back for chaining.
 */
#include "game/items/ItemStorageSet.h"

#include "game/app/ConfigTables.h"
#include "model/Item.h"
#include "model/Resource.h"
#include "model/UserData.h"

namespace {
// Gives 0 when the configuration or the record is missing, the same value that selects the base
// storage, so an unknown key is routed there.
[[gnu::always_inline]] inline int32_t LandTypeOfKey(int32_t itemKey) {
    const auto* res = ConfigTables::Res.get();
    const auto* model = res ? res->assetsModel.Find(itemKey) : nullptr;
    return model && *model ? (*model)->landType : 0;
}
}  // namespace

int32_t ItemStorageSet::LandTypeOf(int32_t itemKey) { return LandTypeOfKey(itemKey); }

::Core::Model::Base::IItemStorage* ItemStorageSet::StorageOf(int32_t itemKey) const {
    const int32_t landType = LandTypeOfKey(itemKey);
    if (landType == 0) return Base.get();
    const auto* land = Lands.Find(landType);
    // A land type without a storage in the set gives null and does not fall back to the base, so a
    // land's items are never booked in the wrong place.
    return land ? land->get() : nullptr;
}

namespace {
// Visits the set's storages in All()'s order without making its list.
template <class Visit>
void EachStorage(const ItemStorageSet& set, Visit visit) {
    if (set.Base) visit(set.Base.get());
    for (const auto& [type, storage] : set.Lands)
        if (storage) visit(storage.get());
}
}  // namespace

std::vector<::Core::Model::Base::IItemStorage*> ItemStorageSet::All() const {
    std::vector<::Core::Model::Base::IItemStorage*> all;
    // One extra slot for the base storage; null storages are skipped, so the list may end up
    // shorter.
    all.reserve(1 + static_cast<size_t>(Lands.Count()));
    EachStorage(*this, [&all](::Core::Model::Base::IItemStorage* storage) { all.push_back(storage); });
    return all;
}

ItemStorageSet ItemStorageSet::FromUser(const ::Core::Model::Base::UserData& user) {
    ItemStorageSet set;
    set.Base = user.baseData;
    // Without a land pool the set holds the base storage alone.
    if (!user.landPool) return set;
    for (const auto& [type, landId] : user.landPool->currentLandId) {
        const auto* detail = user.landPool->detailMap.Find(landId);
        // A current land without loaded detail is left out. If type 2 points to a land missing
        // from detailMap, StorageOf gives null for the items of type 2.
        if (detail && *detail) set.Lands[type] = *detail;
    }
    return set;
}

// Reaches only the storages in the set at this moment; a land that becomes current later must be
// registered separately.
const ItemStorageSet& ItemStorageSetObservers::RegisterAll(const ItemStorageSet& set, const Handler& handler) {
    EachStorage(set, [&](::Core::Model::Base::IItemStorage* storage) { storage->Items().Register(handler); });
    return set;
}

const ItemStorageSet& ItemStorageSetObservers::RegisterAll(const ItemStorageSet& set, const MapHandler& handler) {
    EachStorage(set, [&](::Core::Model::Base::IItemStorage* storage) { storage->Items().Register(handler); });
    return set;
}

// Works on the storages of the set passed in. To take a handler off a land that is no longer
// current, pass the set used for registering, not a fresh one.
const ItemStorageSet& ItemStorageSetObservers::UnregisterAll(const ItemStorageSet& set, const Handler& handler) {
    EachStorage(set, [&](::Core::Model::Base::IItemStorage* storage) { storage->Items().UnRegisterEvent(handler); });
    return set;
}

const ItemStorageSet& ItemStorageSetObservers::UnregisterAll(const ItemStorageSet& set, const MapHandler& handler) {
    EachStorage(set, [&](::Core::Model::Base::IItemStorage* storage) { storage->Items().UnRegisterEvent(handler); });
    return set;
}

const ItemStorageSet& ItemStorageSetObservers::ViewRegisterAll(const ItemStorageSet& set, const Handler& handler,
                                                               engine::Component* owner, bool disableCall) {
    // A snapshot: a view's handler may be called at once and change the set.
    for (auto* storage : set.All()) storage->Items().ViewRegister(handler, owner, disableCall);
    return set;
}

// The counterpart of ViewRegisterAll: a handler added through the view form is removed through the
// view form.
const ItemStorageSet& ItemStorageSetObservers::ViewUnregisterAll(const ItemStorageSet& set, const Handler& handler) {
    EachStorage(set, [&](::Core::Model::Base::IItemStorage* storage) { storage->Items().ViewUnRegister(handler); });
    return set;
}
