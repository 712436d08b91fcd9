#pragma once
// The base of views that redraw when a list of conditions or the player's item stocks change.
// Each Watch replaces the previous watches; WatchItems registers once on every storage of the
// player's set, as a view listener owned by this component's object (heard while inactive too).
// Both registrations end with StopAll or when the component is destroyed.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/app/ConditionService.h"

namespace Core::Model::Base {
class IItemStorage;
}

class ConditionWatcher : public engine::Behaviour {
public:
    ConditionWatcher() = default;
    ~ConditionWatcher() override;

    void Watch(const ConditionService::ConditionList& conditions);
    void ClearWatches();
    void WatchItems();
    void StopWatchingItems();
    void StopAll();

    bool WatchingItems() const { return watchingItems_; }
    size_t Watches() const { return watches_.size(); }

    void OnDestroy() override { StopAll(); }

protected:
    virtual void OnConditionsChanged() = 0;

private:
    void Changed() { OnConditionsChanged(); }
    ConditionService::WatcherList watches_;
    bool watchingItems_ = false;
    std::vector<std::shared_ptr<::Core::Model::Base::IItemStorage>> itemStores_;  // kept while registered
};
