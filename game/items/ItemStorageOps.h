#pragma once
// Counts of one item storage (the items map of the player's base data or of a land), by item key.
// Changes of an entry announce through the storage's observable map.
//
// Has/GetCount/SetCount/AddCount/SubtractCount/...TempCount are the storage's own bookkeeping:
// they apply what the server or a caller states, SubtractCount without a lower bound.
// Add/Remove are the local rules' forms: non-positive amounts change nothing and counts stay
// at 0 or above.
#include <cstdint>

namespace Core::Model::Base {
class IItemStorage;
}

class ItemStorageOps {
public:
    using Storage = ::Core::Model::Base::IItemStorage;

    static bool Has(const Storage& storage, int32_t key);
    // The entry's count, 0 without an entry.
    static int64_t GetRawCount(const Storage& storage, int32_t key);
    static void SetCount(Storage& storage, int32_t key, int64_t count);
    static void AddCount(Storage& storage, int32_t key, int64_t delta);
    // Without an entry nothing happens; the count may go below 0.
    static void SubtractCount(Storage& storage, int32_t key, int64_t delta);
    static int64_t GetTempCount(const Storage& storage, int32_t key);
    static int64_t GetTotalCount(const Storage& storage, int32_t key);
    static void AddTempCount(Storage& storage, int32_t key, int64_t delta);
    static void SubtractTempCount(Storage& storage, int32_t key, int64_t delta);

    // The count as the rules see it: never below 0.
    static int64_t GetCount(const Storage& storage, int32_t key);
    // A count of 0 or less adds nothing.
    static void Add(Storage& storage, int32_t key, int64_t count);
    // Takes at most what is held; a count of 0 or less takes nothing.
    static void Remove(Storage& storage, int32_t key, int64_t count);
};
