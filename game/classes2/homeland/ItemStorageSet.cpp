/*
 * Routes an item key to a storage by its land type and hooks one change handler onto the storages
 * of a set. Register returns the storages it reached, and that list belongs in the matching
 * Unregister, because Lands may hold other storages by then.
 */
#include "game/classes2/homeland/ItemStorageSet.h"

#include "game/classes3/ConfigTables.h"
#include "model/Item.h"
#include "model/Resource.h"

int32_t ItemStorageSet::LandTypeOf(int32_t itemKey) {
    const auto& res = ConfigTables::Res;
    if (!res) return 0;
    const auto* model = res->assetsModel.Find(itemKey);
    return model && *model ? (*model)->landType : 0;
}

::Core::Model::Base::IItemStorage* ItemStorageSet::StorageOf(int32_t itemKey) const {
    const int32_t landType = LandTypeOf(itemKey);
    if (landType == 0) return Base.get();
    // An item of a land type with no entry in Lands gets null, not the base storage, so callers
    // must check the result.
    const auto* land = Lands.Find(landType);
    return land ? land->get() : nullptr;
}

std::vector<::Core::Model::Base::IItemStorage*> ItemStorageSet::All() const {
    // The pointers are borrowed: they stay valid only while the storages have an owner, such as
    // the set.
    std::vector<::Core::Model::Base::IItemStorage*> all;
    if (Base) all.push_back(Base.get());
    for (const auto& [type, storage] : Lands)
        if (storage) all.push_back(storage.get());
    return all;
}

ItemStorageSet& ItemStorageSet::Player() {
    static ItemStorageSet set;
    return set;
}

std::vector<::Core::Model::Base::IItemStorage*> ItemStorageSetObservers::Register(const ItemStorageSet& set,
                                                                                 const Handler& handler) {
    auto storages = set.All();
    for (auto* storage : storages) storage->Items().Register(handler);
    return storages;
}

void ItemStorageSetObservers::Unregister(const std::vector<::Core::Model::Base::IItemStorage*>& storages,
                                         const Handler& handler) {
    for (auto* storage : storages) storage->Items().UnRegisterEvent(handler);
}
