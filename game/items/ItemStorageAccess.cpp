/*
 * Forwards each count operation to the storage that holds the key, looked up afresh on every call,
 * so callers never keep a storage across a change of land. TryGetStorage is the shared gate for
 * all of them.
 */
#include "game/items/ItemStorageAccess.h"

#include "game/items/ItemStorageSet.h"
#include "game/items/ItemStorageOps.h"
#include "model/Item.h"

using ::Core::Model::Base::IItemStorage;

// The pointer is borrowed from the player's set; on false it is null.
bool ItemStorageAccess::TryGetStorage(int32_t key, IItemStorage*& storage) {
    storage = ItemStorageSet::Player().StorageOf(key);
    return storage != nullptr;
}

// Tests for an entry, not an amount: an item with a count of 0 is still there.
bool ItemStorageAccess::HasItem(int32_t key) {
    IItemStorage* s;
    return TryGetStorage(key, s) && ItemStorageOps::Has(*s, key);
}

int64_t ItemStorageAccess::GetCount(int32_t key) {
    IItemStorage* s;
    return TryGetStorage(key, s) ? ItemStorageOps::GetRawCount(*s, key) : 0;
}

void ItemStorageAccess::SetCount(int32_t key, int64_t count) {
    if (IItemStorage* s; TryGetStorage(key, s)) ItemStorageOps::SetCount(*s, key, count);
}

void ItemStorageAccess::AddCount(int32_t key, int64_t delta) {
    if (IItemStorage* s; TryGetStorage(key, s)) ItemStorageOps::AddCount(*s, key, delta);
}

void ItemStorageAccess::SubtractCount(int32_t key, int64_t delta) {
    if (IItemStorage* s; TryGetStorage(key, s)) ItemStorageOps::SubtractCount(*s, key, delta);
}

void ItemStorageAccess::AddTempCount(int32_t key, int64_t delta) {
    if (IItemStorage* s; TryGetStorage(key, s)) ItemStorageOps::AddTempCount(*s, key, delta);
}

void ItemStorageAccess::SubtractTempCount(int32_t key, int64_t delta) {
    if (IItemStorage* s; TryGetStorage(key, s)) ItemStorageOps::SubtractTempCount(*s, key, delta);
}

int64_t ItemStorageAccess::GetTotalCount(int32_t key) {
    // The replacement covers totals only and skips the storage lookup; GetCount and HasItem still
    // read the real storage.
    if (CurrentSource()) return CurrentSource()(key);
    IItemStorage* s;
    return TryGetStorage(key, s) ? ItemStorageOps::GetTotalCount(*s, key) : 0;
}

ItemStorageSet ItemStorageAccess::GetAllStorages() { return ItemStorageSet::Player(); }
