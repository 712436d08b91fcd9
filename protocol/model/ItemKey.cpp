/*
 * Packs an item's id and type into one integer and unpacks it again; the count stays outside the
 * key.
 */
#include "protocol/model/ItemKey.h"

#include "protocol/model/ModelConstants.h"

namespace protocol {

int32_t ItemKeyOf(int32_t id, int32_t type) {
    // Unsigned because signed overflow would be undefined. Id 12 with type 3 gives 1203.
    const uint32_t key = static_cast<uint32_t>(id) * static_cast<uint32_t>(ModelConstants::Hundred) +
                         static_cast<uint32_t>(type);
    return static_cast<int32_t>(key);
}

int32_t ItemKeyOf(const public_::Item& item) { return ItemKeyOf(item.id(), item.type()); }

public_::Item ItemFromKey(int32_t key, int64_t count) {
    public_::Item item;
    // Restores the original pair only for types below 100: id 1 with type 105 gives 205, read back
    // as 2 and 5.
    item.set_id(key / ModelConstants::Hundred);
    item.set_type(key % ModelConstants::Hundred);
    item.set_count(count);
    return item;
}

}  // namespace protocol
