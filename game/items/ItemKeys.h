#pragma once
// Item keys (type + id * 100) of the model's and the protocol's items, over the protocol's
// ItemKeyOf/ItemFromKey.
#include <cstdint>
#include <memory>

#include "protocol/model/ItemKey.h"

namespace Core::Model::Component::Item {
struct Item;
}

class ItemKeys {
public:
    using ModelItem = ::Core::Model::Component::Item::Item;

    static int32_t ComposeKey(int32_t type, int32_t id) { return protocol::ItemKeyOf(id, type); }
    static int32_t KeyOf(const ModelItem& item);
    static int32_t KeyOf(const public_::Item& item) { return protocol::ItemKeyOf(item); }
    static int32_t IdOf(int32_t key) { return key / 100; }
    static int32_t TypeOf(int32_t key) { return key % 100; }
    // id = key div 100, type = key mod 100, the count, lv 0.
    static std::shared_ptr<ModelItem> MakeItem(int32_t key, int64_t count);
    static public_::Item MakeProtoItem(int32_t key, int64_t count) { return protocol::ItemFromKey(key, count); }
    // id, type and count; the level is not carried over.
    static public_::Item ToProtoItem(const ModelItem& item);
};
