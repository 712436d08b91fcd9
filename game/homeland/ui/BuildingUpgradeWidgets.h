#pragma once
// The building upgrade widgets: the upgrade button of building dialogs (can upgrade now, has its
// conditions but lacks resources, or cannot), the info panel's bonus rows and the body of the
// upgrade dialog. Level lookups clamp into the configured list.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/homeland/BuildingUpgradeButton.h"
#include "game/kit/ConditionWatcher.h"
#include "game/homeland/ModelAliases.h"
#include "game/kit/ui/RewardConfig.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
class BuildingConsumePanel;

enum class UpgradeBtnState : int32_t { CanUpgrade = 0, WillUpgrade = 1, CantUpgrade = 2 };

// Level configurations by index, clamped into the list; null for an absent or empty list.
struct BuildingLevels {
    // The step to the next level (index lv) and the current level's entry (index lv - 1).
    static std::shared_ptr<homeland_model::ElementLevelCfg> Next(const homeland_model::ElementInfoProfile& profile, int32_t lv);
    static std::shared_ptr<homeland_model::ElementLevelCfg> Current(const homeland_model::ElementInfoProfile& profile, int32_t lv);
    // Per cost item of `cfg`, what is still to invest (only where less than the cost is in).
    static std::vector<public_::Item> MissingCost(const homeland_model::ElementData& element,
                                                  const homeland_model::ElementInfoProfile& profile,
                                                  const homeland_model::ElementLevelCfg& cfg);
    // The state of the upgrade button for the element's level.
    static UpgradeBtnState ButtonState(const homeland_model::ElementData& element,
                                       const homeland_model::ElementInfoProfile& profile, int32_t maxLevel,
                                       const homeland_model::ElementLevelCfg* next);
};

class BuildingUpgradeBtn : public ConditionWatcher, public IBuildingUpgradeButton {
public:
    engine::ui::Image* btnImage = nullptr;
    engine::ui::Button* btn = nullptr;
    engine::GameObject* upMark = nullptr;
    engine::ui::Text* btnText = nullptr;
    engine::ui::Text* exDesc = nullptr;
    std::vector<RewardConfig> rewardConfigs;  // by UpgradeBtnState

    // The button's parts on `go`: its image and button, the mark "UpMark", the label "Text" and
    // the hint "ExDesc". The click is left to the dialog.
    static BuildingUpgradeBtn* Build(engine::GameObject& go);
    // IBuildingUpgradeButton::kTemplate: the parts, a click asking for the upgrade dialog.
    static void RegisterTemplate();
    void Awake() override { WatchItems(); }
    void Init(int32_t elementId, bool showRequire) override;
    // Asks the element's building to open its upgrade dialog.
    void OnButtonShowDialog();
    UpgradeBtnState State() const { return state_; }

protected:
    void OnConditionsChanged() override { Refresh(); }

private:
    void Refresh();
    int32_t elementId_ = 0;
    bool showRequire_ = false;
    int32_t maxLevel_ = 0;
    UpgradeBtnState state_ = UpgradeBtnState::CantUpgrade;
    std::shared_ptr<homeland_model::ElementData> data_;
    std::shared_ptr<homeland_model::ElementInfoProfile> profile_;
    std::shared_ptr<homeland_model::ElementLevelCfg> next_;
};

class BuildingBonusItem : public engine::Behaviour {
public:
    engine::ui::Text* currentValue = nullptr;
    engine::ui::Text* nextValue = nullptr;
    engine::ui::Text* maxValue = nullptr;
    engine::GameObject* normalInfo = nullptr;
    engine::GameObject* maxInfo = nullptr;
    void Show(int64_t current, int64_t next, bool isMax);
};

class BuildingInfoPanel : public engine::Behaviour {
public:
    engine::ui::Text* prosperity = nullptr;
    engine::ui::Text* upBonusText = nullptr;
    BuildingBonusItem* capacityItem = nullptr;
    BuildingBonusItem* capAddItem = nullptr;
    engine::GameObject* upBonus = nullptr;
    engine::GameObject* prosperityRoot = nullptr;
    void Show(const homeland_model::ElementData& element, const homeland_model::ElementInfoProfile& profile);
};

class BuildingUpgradeNormalPanel : public engine::Behaviour {
public:
    engine::GameObject* normalRoot = nullptr;
    engine::GameObject* costRoot = nullptr;
    BuildingConsumePanel* buildingConsumePanel = nullptr;
    BuildingInfoPanel* buildingBaseInfoPanel = nullptr;
    void Init(const homeland_model::ElementData& element, const homeland_model::ElementInfoProfile& profile,
              bool showRequire);
    void HideNormal();
};
