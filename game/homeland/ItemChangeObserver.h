#pragma once
// A world observer that reports (OnComplete) whenever any of the player's items changes: it
// registers on the item map of every storage of the player's set.
#include <memory>

#include "engine/base/Delegate.h"
#include "protocol/model/worldv2/observer/WorldObserver.h"

class ItemStorageSet;

class ItemChangeObserver : public ::Core::Model::WorldV2::Observer::WorldObserver {
public:
    ~ItemChangeObserver() override;

protected:
    void OnInit() override;
    void OnRelease() override;

private:
    void OnItemsChanged();
    std::unique_ptr<ItemStorageSet> storages_;  // the set registered on
    engine::Delegate<void()> handler_;
};
