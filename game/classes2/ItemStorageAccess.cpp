/*
 * Finds the player's storage for an item key and passes both on to ItemStorageOps. StorageOf may
 * give null; the count is then 0, and adding or removing leaves everything as it was.
 */
#include "game/classes2/ItemStorageAccess.h"

#include "game/classes2/homeland/ItemStorageSet.h"
#include "game/classes3/ItemStorageOps.h"
#include "model/Item.h"

int64_t ItemStorageAccess::GetItemCount(int32_t key) {
    auto* storage = ItemStorageSet::Player().StorageOf(key);
    return storage ? ItemStorageOps::GetCount(*storage, key) : 0;
}

void ItemStorageAccess::AddItem(int32_t key, int64_t count) {
    if (auto* storage = ItemStorageSet::Player().StorageOf(key)) ItemStorageOps::Add(*storage, key, count);
}

void ItemStorageAccess::RemoveItem(int32_t key, int64_t count) {
    if (auto* storage = ItemStorageSet::Player().StorageOf(key)) ItemStorageOps::Remove(*storage, key, count);
}
