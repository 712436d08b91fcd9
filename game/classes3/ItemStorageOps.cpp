/*
 * Reads and changes item counts in a storage's items map. GetCount only reads, while Add and
 * Remove change the item object in place and then set it again under the same key.
 */
#include "game/classes3/ItemStorageOps.h"

#include <algorithm>
#include <limits>

#include "game/classes3/ItemKeys.h"
#include "model/Item.h"

using ::Core::Model::Component::Item::Item;

int32_t ItemKeys::Of(const Item& item) { return protocol::ItemKeyOf(item.id, item.type); }

int64_t ItemStorageOps::GetCount(const ::Core::Model::Base::IItemStorage& storage, int32_t key) {
    const auto* item = storage.Items().Find(key);
    return item && *item ? std::max<int64_t>(0, (*item)->count) : 0;
}

void ItemStorageOps::Add(::Core::Model::Base::IItemStorage& storage, int32_t key, int64_t count) {
    if (count <= 0) return;
    auto& items = storage.Items();
    std::shared_ptr<Item> item;
    if (auto* found = items.Find(key); found && *found) {
        item = *found;
    } else {
        item = std::make_shared<Item>();
        // A new item takes its identity from the key alone: key 1203 gives id 12 and type 3.
        item->id = ItemKeys::IdOf(key);
        item->type = ItemKeys::TypeOf(key);
    }
    const int64_t held = std::max<int64_t>(0, item->count);
    // The headroom is tested before adding because the sum could overflow; held at the maximum
    // minus 5 plus a count of 10 gives the maximum.
    item->count = held > std::numeric_limits<int64_t>::max() - count ? std::numeric_limits<int64_t>::max() : held + count;
    items.SetItem(key, item);
}

void ItemStorageOps::Remove(::Core::Model::Base::IItemStorage& storage, int32_t key, int64_t count) {
    if (count <= 0) return;
    auto& items = storage.Items();
    auto* found = items.Find(key);
    if (!found || !*found) return;
    std::shared_ptr<Item> item = *found;
    // Taking 8 from 5 leaves 0, and the emptied item stays in the map.
    item->count = std::max<int64_t>(0, item->count - count);
    items.SetItem(key, item);
}
