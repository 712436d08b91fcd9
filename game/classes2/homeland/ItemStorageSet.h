#pragma once
// The player's item storages: the base storage of the player data and the storage of the current
// land of each land type. An item lives in the storage of its land type (the resource
// configuration's assets model; 0, the base storage, when it has none). The game data installs
// the player's set; observers register on the item map of every storage of a set.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Dictionary.h"

namespace Core::Model::Base {
class IItemStorage;
}

class ItemStorageSet {
public:
    std::shared_ptr<::Core::Model::Base::IItemStorage> Base;
    engine::Dictionary<int32_t, std::shared_ptr<::Core::Model::Base::IItemStorage>> Lands;  // by land type

    static int32_t LandTypeOf(int32_t itemKey);
    // The storage holding the item, or null.
    ::Core::Model::Base::IItemStorage* StorageOf(int32_t itemKey) const;
    std::vector<::Core::Model::Base::IItemStorage*> All() const;

    // The player's set.
    static ItemStorageSet& Player();
};

// Change handlers on the item maps of a set's storages.
class ItemStorageSetObservers {
public:
    using Handler = engine::Delegate<void()>;
    static std::vector<::Core::Model::Base::IItemStorage*> Register(const ItemStorageSet& set, const Handler& handler);
    static void Unregister(const std::vector<::Core::Model::Base::IItemStorage*>& storages, const Handler& handler);
};
