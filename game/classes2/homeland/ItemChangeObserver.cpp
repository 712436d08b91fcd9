/*
 * Calls the completion callback when the player's item storages report a change. The storages and
 * the handler are kept from OnInit because OnRelease unregisters with the same pair; a second
 * release finds the list empty and returns.
 */
#include "game/classes2/homeland/ItemChangeObserver.h"

#include "game/classes2/homeland/ItemStorageSet.h"
#include "model/Item.h"

ItemChangeObserver::~ItemChangeObserver() { OnRelease(); }

void ItemChangeObserver::OnInit() {
    handler_ = engine::Delegate<void()>(this, &ItemChangeObserver::OnItemsChanged);
    storages_ = ItemStorageSetObservers::Register(ItemStorageSet::Player(), handler_);
}

void ItemChangeObserver::OnRelease() {
    if (storages_.empty()) return;
    ItemStorageSetObservers::Unregister(storages_, handler_);
    storages_.clear();
}

void ItemChangeObserver::OnItemsChanged() {
    if (OnComplete()) OnComplete()();
}
