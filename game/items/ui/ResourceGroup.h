#pragma once
// A row of resource counters that builds itself: the page named by the enclosing trigger's object
// ("(Clone)" removed) or by `showKey` lists the resources in the resource page table; a counter
// whose display conditions do not hold yet stays hidden until they do. `CurrencyUpdater` is the
// counter of such rows: it can move itself to the front of its row and punches its icon when a
// flying reward lands. Unknown page keys build nothing; unknown resource ids are skipped, warned.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/tween/Tween.h"
#include "game/items/ResourceUIUpdater.h"
#include "game/kit/ViewInstanceList.h"
#include "game/app/ConditionService.h"

namespace engine::ui {
class RectTransform;
}

// Its object's name names the resource page of the rows under it.
class ResourceGroupTrigger : public engine::Behaviour {};

class CurrencyUpdater : public ResourceUIUpdater {
public:
    bool reorderOnGetPos = false;

    engine::Vector3 LandingPosition() override;
    void SetResourceType(int32_t resourceKey);
    void OnPieceArrived() override;
    void OnDisable() override;
    void MoveToFront();

private:
    engine::Ref<engine::ui::RectTransform> parentRect_;
    engine::tween::TweenPtr punch_;
};

class ResourceGroup : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RectTransform> container;
    engine::Template prefab;
    bool autoCreate = true;
    bool autoHideWhenZero = false;
    int32_t displayMode = 0;  // the icon variant (normal 0, large 1, outline 2, group 3, thin_outline 4)
    std::string showKey;

    void Awake() override;
    void OnDestroy() override;
    void AutoCreate();
    void CreateItems(const std::vector<int32_t>& assetIds);
    void SetItemShown(CurrencyUpdater* counter, int32_t assetId, bool shown);
    std::string GetShowKey(const ResourceGroupTrigger& trigger) const;
    const std::vector<ConditionService::WatcherList>& ConditionWatchers() const { return watchers_; }
    std::vector<CurrencyUpdater*> Counters() const { return pool_ ? pool_->GetUsed() : std::vector<CurrencyUpdater*>{}; }

private:
    std::unique_ptr<ViewInstanceList<CurrencyUpdater>> pool_;
    std::vector<ConditionService::WatcherList> watchers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
