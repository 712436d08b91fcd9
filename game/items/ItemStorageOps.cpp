/*
 * Changes the counts of one storage by editing the item entry and then setting it back under its
 * key, the step that goes through the observable map. Settled counts and pending amounts live in
 * two separate maps, and GetTotalCount joins them. Bookkeeping sums stop at the ends of the 64-bit
 * range instead of wrapping. The conversions between keys and items declared by ItemKeys are
 * defined here too.
 */
#include "game/items/ItemStorageOps.h"

#include <algorithm>
#include <limits>

#include "game/items/ItemKeys.h"
#include "model/Item.h"

using ::Core::Model::Component::Item::Item;

int32_t ItemKeys::KeyOf(const Item& item) { return protocol::ItemKeyOf(item.id, item.type); }

// The key is split by 100: 1203 gives id 12, type 3.
std::shared_ptr<Item> ItemKeys::MakeItem(int32_t key, int64_t count) {
    auto item = std::make_shared<Item>();
    item->id = IdOf(key);
    item->type = TypeOf(key);
    item->count = count;
    return item;
}

public_::Item ItemKeys::ToProtoItem(const Item& item) {
    public_::Item proto;
    proto.set_id(item.id);
    proto.set_type(item.type);
    proto.set_count(item.count);
    return proto;
}

namespace {
// Gives null both for a missing key and for a null entry, so callers need one check.
std::shared_ptr<Item> EntryOf(const ::Core::Model::Base::IItemStorage& storage, int32_t key) {
    const auto* found = storage.Items().Find(key);
    return found ? *found : nullptr;
}

// Compares before adding, because signed overflow is undefined: with a five below the maximum and
// b = 10, the result is the maximum.
int64_t Saturated(int64_t a, int64_t b) {
    if (b > 0 && a > std::numeric_limits<int64_t>::max() - b) return std::numeric_limits<int64_t>::max();
    if (b < 0 && a < std::numeric_limits<int64_t>::min() - b) return std::numeric_limits<int64_t>::min();
    return a + b;
}
// The minimum has no positive counterpart, so it turns into the maximum.
int64_t Negated(int64_t v) { return v == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -v; }
}  // namespace

bool ItemStorageOps::Has(const Storage& storage, int32_t key) { return storage.Items().Find(key) != nullptr; }

int64_t ItemStorageOps::GetRawCount(const Storage& storage, int32_t key) {
    auto item = EntryOf(storage, key);
    return item ? item->count : 0;
}

void ItemStorageOps::SetCount(Storage& storage, int32_t key, int64_t count) {
    auto item = EntryOf(storage, key);
    if (!item) item = ItemKeys::MakeItem(key, count);
    item->count = count;
    // Writing the same pointer back is needed even for an existing entry: editing the item alone
    // does not pass through the map.
    storage.Items().SetItem(key, item);
}

void ItemStorageOps::AddCount(Storage& storage, int32_t key, int64_t delta) {
    auto& items = storage.Items();
    const auto* found = items.Find(key);
    if (!found || !*found) {
        // A first change starts from 0, so the delta itself becomes the count, even when negative.
        items.SetItem(key, ItemKeys::MakeItem(key, delta));
        return;
    }
    (*found)->count = Saturated((*found)->count, delta);
    items.SetItem(key, *found);  // the value is copied before the dictionary changes
}

void ItemStorageOps::SubtractCount(Storage& storage, int32_t key, int64_t delta) {
    auto item = EntryOf(storage, key);
    if (!item) return;
    item->count = Saturated(item->count, Negated(delta));
    storage.Items().SetItem(key, item);
}

int64_t ItemStorageOps::GetTempCount(const Storage& storage, int32_t key) {
    const auto* found = storage.TempItems().Find(key);
    return found ? *found : 0;
}

int64_t ItemStorageOps::GetTotalCount(const Storage& storage, int32_t key) {
    return Saturated(GetRawCount(storage, key), GetTempCount(storage, key));
}

namespace {
// A count of zero leaves no entry (the record the server keeps has none); the change is still
// announced with its detail first.
void SetTempCount(ItemStorageOps::Storage& storage, int32_t key, int64_t count) {
    storage.TempItems().SetItem(key, count);
    if (count == 0) storage.TempItems().Remove(key);
}
}  // namespace

void ItemStorageOps::AddTempCount(Storage& storage, int32_t key, int64_t delta) {
    SetTempCount(storage, key, Saturated(GetTempCount(storage, key), delta));
}

void ItemStorageOps::SubtractTempCount(Storage& storage, int32_t key, int64_t delta) {
    // With 3 pending, taking 3 reaches 0 and drops the entry, while taking 5 leaves -2 stored.
    SetTempCount(storage, key, Saturated(GetTempCount(storage, key), Negated(delta)));
}

int64_t ItemStorageOps::GetCount(const ::Core::Model::Base::IItemStorage& storage, int32_t key) {
    const auto* item = storage.Items().Find(key);
    return item && *item ? std::max<int64_t>(0, (*item)->count) : 0;
}

void ItemStorageOps::Add(::Core::Model::Base::IItemStorage& storage, int32_t key, int64_t count) {
    if (count <= 0) return;
    auto& items = storage.Items();
    std::shared_ptr<Item> item;
    if (auto* found = items.Find(key); found && *found) item = *found;
    else item = ItemKeys::MakeItem(key, 0);
    // A negative stored count is treated as 0: adding 10 to -4 gives 10 here, where AddCount gives
    // 6.
    const int64_t held = std::max<int64_t>(0, item->count);
    // Both numbers are at least 0, so the subtraction in the test cannot overflow.
    item->count = held > std::numeric_limits<int64_t>::max() - count ? std::numeric_limits<int64_t>::max() : held + count;
    items.SetItem(key, item);
}

void ItemStorageOps::Remove(::Core::Model::Base::IItemStorage& storage, int32_t key, int64_t count) {
    if (count <= 0) return;
    auto& items = storage.Items();
    auto* found = items.Find(key);
    if (!found || !*found) return;
    // A reference of its own keeps the item alive while SetItem writes the slot that found points
    // into.
    std::shared_ptr<Item> item = *found;
    // Taking 5 from 3 leaves 0. The entry stays in the map, so Has remains true afterwards.
    item->count = std::max<int64_t>(0, item->count - count);
    items.SetItem(key, item);
}
