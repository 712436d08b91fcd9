#pragma once
// A homeland building's upgrade dialog: its name and level, the cost of the next level still to
// pay (with the main home's conditions) and its build time, or, while an upgrade runs, a progress
// bar with the time left and the price of finishing now. The upgrade button pays what is held or
// offers the fill-up of the shortfall first; opening and closing are announced on the event bus.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/homeland/ModelAliases.h"
#include "game/kit/ViewPool.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Text;
}
class RewardDisplayItem;
class ConditionItem;
class BuildingUpgradeBtn;
class EventBus;
struct ElementRefreshEvent;
class PurchaseCostView;

struct BuildingUpgradeDialogContext : DialogContext {
    int32_t ElementId = 0;
    std::string CustomName;  // empty: the model's name
    bool ShowRequire = false;  // the level's conditions (the main home)
    std::function<void(bool filled)> OnUpgrade;
    std::function<void()> OnSpeedUp;
};

// One cost line: the item and, while the player holds less, the way to a source of it.
class ResItem : public engine::Behaviour {
public:
    RewardDisplayItem* displayItem = nullptr;
    engine::GameObject* findGo = nullptr;
    static ResItem* Build(engine::Transform* parent);
    void Show(const public_::Item& item);
    void OnClickItem();
    const public_::Item& Item() const { return item_; }

private:
    public_::Item item_;
    bool hasItem_ = false;
};

class BuildingConsumePanel : public engine::Behaviour {
public:
    engine::GameObject* itemContent = nullptr;
    engine::GameObject* conditionContent = nullptr;
    engine::ui::Text* buildingTimeText = nullptr;
    engine::GameObject* buildingTimeRoot = nullptr;
    static BuildingConsumePanel* Build(engine::Transform* parent);
    // One ConditionItem per condition (none: the conditions are hidden).
    void Show(const std::vector<public_::Item>& items,
              const std::vector<std::shared_ptr<::Core::Model::Component::Condition::ConditionCfg>>& conditions,
              int64_t seconds);
    size_t Lines() const { return res_.Active(); }
    ResItem* Line(size_t i) const { return res_[i]; }
    size_t Conditions() const { return conditions_.Active(); }
    ConditionItem* Condition(size_t i) const { return conditions_[i]; }

private:
    ViewPool<ResItem> res_;
    ViewPool<ConditionItem> conditions_;
};

class BuildingSliderInfo : public engine::Behaviour {
public:
    engine::ui::Text* timeText = nullptr;
    PurchaseCostView* consumeBubble = nullptr;
    float fill = 0;  // the slider's value
    int64_t elapsed = 0, duration = 0;
    static BuildingSliderInfo* Build(engine::Transform* parent);
    void Init(std::shared_ptr<homeland_model::ElementData> element, std::shared_ptr<homeland_model::ElementInfoProfile> profile);
    void ShowTimeLeft(int64_t elapsed, int64_t duration);
    void Update() override;

private:
    std::shared_ptr<homeland_model::ElementData> element_;
    std::shared_ptr<homeland_model::ElementInfoProfile> profile_;
    bool running_ = false;
};

class BuildingUpgradeDialog : public Dialog<BuildingUpgradeDialogContext> {
public:
    engine::ui::Text* buildingName = nullptr;
    BuildingConsumePanel* buildingNormalInfo = nullptr;
    BuildingSliderInfo* buildingSliderInfo = nullptr;
    BuildingUpgradeBtn* buildingUpgradeBtn = nullptr;

    // The dialog's objects under `root`.
    static void Build(engine::GameObject& root);
    void Init();
    void OnUpgradeClick();
    void OnSpeedClick();
    void Close() override;
    void OnDestroy() override { Unwatch(); }

protected:
    void Show() override;

private:
    void OnEndTimeChanged(int64_t t);
    void OnElementRefresh(const ElementRefreshEvent& e);
    void Unwatch();
    std::shared_ptr<homeland_model::ElementData> element_;
    std::shared_ptr<homeland_model::ElementInfoProfile> profile_;
    EventBus* refreshBus_ = nullptr;  // where OnElementRefresh is subscribed
};
