#pragma once
// A world observer that reports (OnComplete) whenever any of the player's items changes: it
// registers on the item map of every storage of the player's set.
#include <vector>

#include "engine/base/Delegate.h"
#include "protocol/model/worldv2/observer/WorldObserver.h"

namespace Core::Model::Base {
class IItemStorage;
}

class ItemChangeObserver : public ::Core::Model::WorldV2::Observer::WorldObserver {
public:
    ~ItemChangeObserver() override;

protected:
    void OnInit() override;
    void OnRelease() override;

private:
    void OnItemsChanged();
    std::vector<::Core::Model::Base::IItemStorage*> storages_;
    engine::Delegate<void()> handler_;
};
