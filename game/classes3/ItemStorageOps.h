#pragma once
// Counts of one item storage (the items map of the player's base data or of a land), by item key.
// Counts never go below 0; changes announce through the storage's observable map.
#include <cstdint>

namespace Core::Model::Base {
class IItemStorage;
}

class ItemStorageOps {
public:
    static int64_t GetCount(const ::Core::Model::Base::IItemStorage& storage, int32_t key);
    // A count of 0 or less adds nothing.
    static void Add(::Core::Model::Base::IItemStorage& storage, int32_t key, int64_t count);
    // Takes at most what is held; a count of 0 or less takes nothing.
    static void Remove(::Core::Model::Base::IItemStorage& storage, int32_t key, int64_t count);
};
