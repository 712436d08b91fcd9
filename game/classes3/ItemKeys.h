#pragma once
// Item keys of the model's items (id * 100 + type), beside the protocol's ItemKeyOf/ItemFromKey.
#include <cstdint>

#include "protocol/model/ItemKey.h"

namespace Core::Model::Component::Item {
struct Item;
}

class ItemKeys {
public:
    static int32_t Of(const ::Core::Model::Component::Item::Item& item);
    static int32_t Of(const public_::Item& item) { return protocol::ItemKeyOf(item); }
    static int32_t IdOf(int32_t key) { return key / 100; }
    static int32_t TypeOf(int32_t key) { return key % 100; }
};
