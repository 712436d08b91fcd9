#pragma once
// The one entry for the player's item counts, wherever an item lives: the storage is resolved
// from the item's land type (ItemStorageSet::Player()), then the storage operations apply there.
// Without a storage, reads give 0 or false and changes do nothing.
// SubtractCount has no lower bound: callers that must not go below 0 take at most what is held.
#include <cstdint>
#include <functional>

namespace Core::Model::Base {
class IItemStorage;
}
class ItemStorageSet;

class ItemStorageAccess {
public:
    static bool TryGetStorage(int32_t key, ::Core::Model::Base::IItemStorage*& storage);
    static bool HasItem(int32_t key);
    static int64_t GetCount(int32_t key);
    static void SetCount(int32_t key, int64_t count);
    static void AddCount(int32_t key, int64_t delta);
    static void SubtractCount(int32_t key, int64_t delta);
    static void AddTempCount(int32_t key, int64_t delta);
    static void SubtractTempCount(int32_t key, int64_t delta);
    // The base storage first, then each current land's storage.
    static ItemStorageSet GetAllStorages();

    using Source = std::function<int64_t(int32_t key)>;
    // Replaces the count + pending amount of GetTotalCount (views under test).
    static void SetTotalCountSource(Source source) { CurrentSource() = std::move(source); }
    // The count plus the pending amount of the item key; 0 when no storage holds it.
    static int64_t GetTotalCount(int32_t key);

private:
    static Source& CurrentSource() {
        static Source source;
        return source;
    }
};
