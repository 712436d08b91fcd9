/*
 * Reads and replaces item counts in a user record, where a key is id * 100 + type, so 101 is id 1,
 * type 1.
 */
#include "sandbox/game/RecordItems.h"

#include <memory>

#include "model/Item.h"
#include "model/UserData.h"

namespace sandbox::game {

int64_t RecordCount(const ::Core::Model::Base::UserData& user, int32_t key) {
    if (!user.baseData) return 0;
    auto* held = user.baseData->items.Find(key);
    return held && *held ? (*held)->count : 0;
}

void SetRecordCount(::Core::Model::Base::UserData& user, int32_t key, int64_t count) {
    if (!user.baseData) return;
    auto record = std::make_shared<::Core::Model::Component::Item::Item>();
    // The old item is copied into a new object, so whoever still holds the old pointer sees no
    // change.
    if (auto* old = user.baseData->items.Find(key); old && *old) *record = **old;
    record->id = key / 100;
    record->type = key % 100;
    record->count = count;
    user.baseData->items.SetItem(key, std::move(record));
}

}  // namespace sandbox::game
