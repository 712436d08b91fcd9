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
namespace Core::Model::Component::Item {
struct Item;
}
namespace Vantor::Observables::Runtime {
template <class K, class V>
class ObservableDictionary;
}
namespace Core::Model::Base {
struct UserData;
}
namespace engine {
class Component;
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
    static ItemStorageSet& Player() {
        static ItemStorageSet set;
        return set;
    }
    // The base data and the detail of each current land of the user (a land without details is
    // left out); a snapshot, not updated afterwards.
    static ItemStorageSet FromUser(const ::Core::Model::Base::UserData& user);
};

// Change handlers on the item maps of a set's storages; each returns the set, for chaining.
// Registering removes the handler first, so it is never registered twice.
class ItemStorageSetObservers {
public:
    using ItemMap = Vantor::Observables::Runtime::ObservableDictionary<int32_t, std::shared_ptr<::Core::Model::Component::Item::Item>>;
    using Handler = engine::Delegate<void()>;
    using MapHandler = engine::Delegate<void(ItemMap&)>;
    static const ItemStorageSet& RegisterAll(const ItemStorageSet& set, const Handler& handler);
    static const ItemStorageSet& RegisterAll(const ItemStorageSet& set, const MapHandler& handler);
    static const ItemStorageSet& UnregisterAll(const ItemStorageSet& set, const Handler& handler);
    static const ItemStorageSet& UnregisterAll(const ItemStorageSet& set, const MapHandler& handler);
    // Bound to the owner's object lifetime.
    static const ItemStorageSet& ViewRegisterAll(const ItemStorageSet& set, const Handler& handler,
                                                 engine::Component* owner, bool disableCall = true);
    static const ItemStorageSet& ViewUnregisterAll(const ItemStorageSet& set, const Handler& handler);
};
