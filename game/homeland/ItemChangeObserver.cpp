/*
 * Keeps the storage set it registered on together with the handler, so that release unregisters
 * the same handler from the same set.
 */
#include "game/homeland/ItemChangeObserver.h"

#include "game/items/ItemStorageSet.h"
#include "model/Item.h"

// Unregisters before the members go, as the handler points to this object.
ItemChangeObserver::~ItemChangeObserver() { OnRelease(); }

void ItemChangeObserver::OnInit() {
    handler_ = engine::Delegate<void()>(this, &ItemChangeObserver::OnItemsChanged);
    storages_ = std::make_unique<ItemStorageSet>(ItemStorageSet::Player());
    ItemStorageSetObservers::RegisterAll(*storages_, handler_);
}

void ItemChangeObserver::OnRelease() {
    // An empty pointer means not registered, so a release followed by the destructor unregisters
    // only once.
    if (!storages_) return;
    ItemStorageSetObservers::UnregisterAll(*storages_, handler_);
    storages_.reset();
}

void ItemChangeObserver::OnItemsChanged() {
    if (OnComplete()) OnComplete()();
}
