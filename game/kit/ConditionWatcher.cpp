/*
 * Feeds two sources of change, watched conditions and the player's item storages, into one
 * callback of the derived view. Both registrations call back into this object, so both must end
 * before it does.
 */
#include "game/kit/ConditionWatcher.h"

#include "engine/base/Delegate.h"
#include "game/items/ItemStorageSet.h"
#include "model/Item.h"

ConditionWatcher::~ConditionWatcher() { StopAll(); }

void ConditionWatcher::Watch(const ConditionService::ConditionList& conditions) {
    ClearWatches();
    for (const auto& c : conditions) {
        std::shared_ptr<ConditionService::ConditionWatcher> w;
        // A null condition, or one that yields no watcher, is skipped and not counted by
        // Watches().
        if (c && ConditionService::Watch(*c, [this] { Changed(); }, w) && w) watches_.push_back(std::move(w));
    }
}

void ConditionWatcher::ClearWatches() {
    if (watches_.empty()) return;
    ConditionService::StopAll(watches_);
    watches_.clear();
}

void ConditionWatcher::WatchItems() {
    if (watchingItems_) return;
    watchingItems_ = true;
    // The set is read once: a storage added to it later is not heard until watching is stopped and
    // started again.
    const ItemStorageSet& set = ItemStorageSet::Player();
    if (set.Base) itemStores_.push_back(set.Base);
    for (const auto& [type, land] : set.Lands)
        if (land) itemStores_.push_back(land);
    for (const auto& storage : itemStores_)
        storage->Items().ViewRegister(engine::Delegate<void()>(this, &ConditionWatcher::Changed), this, true);
}

void ConditionWatcher::StopWatchingItems() {
    if (!watchingItems_) return;
    watchingItems_ = false;
    // Walks the kept list and not the player's current set, so the storages left are exactly those
    // registered on.
    for (const auto& storage : itemStores_)
        storage->Items().ViewUnRegister(engine::Delegate<void()>(this, &ConditionWatcher::Changed));
    itemStores_.clear();
}

void ConditionWatcher::StopAll() {
    ClearWatches();
    StopWatchingItems();
}
