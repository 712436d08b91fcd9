#pragma once
// The panel over a building site: the name, the costs still to deliver, the upgrade timer's bar,
// the fill-up bubble and the lock block when the level's conditions fail. The building's upgrade
// component binds it to its upgrade data; binding again first drops the former data's handlers.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace engine::ui {
class Text;
class HorizontalLayoutGroup;
class RectTransform;
}  // namespace engine::ui
namespace Core::Model::WorldV2 {
namespace ElementConfig {
struct ElementLevelCfg;
}
namespace Element {
struct LevelStage;
}
}  // namespace Core::Model::WorldV2
struct EventChangeLanguage;
class BuildingUpgradeModel;
class ConstructionLockInfo;
class ConstructionCostInfo;
class ConstructionProgressInfo;
class PointBubbleBase;

class ConstructionTopInfo : public engine::Behaviour {
public:
    // The upgrade component's flags and the progress panel's height.
    bool costPanelShown = false;
    bool fillUpRootShown = false;
    float progressPanelY = 0;  // local height; the template's value plus the construction offset
    float templateProgressY = 0;
    std::string buildingName;

    engine::GameObject* normalRoot = nullptr;
    ConstructionLockInfo* lockInfo = nullptr;
    engine::ui::Text* buildingNameText = nullptr;
    ConstructionCostInfo* costInfo = nullptr;
    ConstructionProgressInfo* progressInfo = nullptr;
    engine::GameObject* fillUpRoot = nullptr;
    PointBubbleBase* fillUpBubble = nullptr;
    engine::ui::HorizontalLayoutGroup* horizontalLayoutGroup = nullptr;
    engine::ui::RectTransform* layoutRectTransform = nullptr;
    std::array<int32_t, 2> layoutBottomPadding{0, 0};  // with the fill-up bubble, without it

    engine::GameObject* FillUpRoot() const { return fillUpRoot; }
    PointBubbleBase* FillUpBubble() const { return fillUpBubble; }
    ConstructionCostInfo* CostInfo() const { return costInfo; }
    ConstructionProgressInfo* ProgressInfo() const { return progressInfo; }
    BuildingUpgradeModel* Data() const { return data_; }

    // The site's panel on `root`: the name, the cost list (one tappable entry per resource, made
    // from "Bubble/ConstructionCostInfoItem" when the bound data's list is first shown or asked
    // for), the timer's bar, the lock block and the hidden
    // fill-up bubble, whose button the world camera's ray finds on the "UI" layer.
    static ConstructionTopInfo* Build(engine::GameObject& root);
    static constexpr const char* kCostItemTemplate = "Bubble/ConstructionCostInfoItem";

    void Init(BuildingUpgradeModel* data);
    void Bind(BuildingUpgradeModel* data);
    // Drops the bound data's handlers (nothing to drop once that data is gone).
    void Unbind();
    void ShowFillUp(bool show);
    void ShowCostPanel(bool show);
    // The fill-up bubble's tap.
    void SetFillUpAction(std::function<void()> action);
    // The bubble scales in from zero over 0.2 s, overshooting a little.
    void PopFillUpBubble();
    // The cost entry of `key`: its world position, and a punch of its icon (scale 0.2 over
    // 0.3 s, 10 vibrations), started when none plays. False when the list has no such entry.
    bool PunchCostIcon(int32_t key, engine::Vector3* position);
    void StopCostIconPunches();
    // The progress panel at `progressPanelY`.
    void PlaceProgressPanel();
    void RefreshLock(const BuildingUpgradeModel* data);
    void RefreshName(int32_t elementId);
    void RefreshVisibility();
    void OnLanguageChanged();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    int32_t ElementId() const;
    int64_t RemainingSeconds() const;
    void OnEndTimeChanged(int32_t endTime);
    void OnShownItemChanged(int32_t key, int64_t shown);
    void OnCountdownTick(int32_t seconds);
    void OnLanguage(const EventChangeLanguage&);
    // The cost list's entries for the bound data, once per binding.
    void BindCosts();

    BuildingUpgradeModel* data_ = nullptr;
    bool costsBound_ = false;
    std::weak_ptr<const bool> dataAlive_;
    const ::Core::Model::WorldV2::ElementConfig::ElementLevelCfg* levelCfg_ = nullptr;
    std::shared_ptr<::Core::Model::WorldV2::Element::LevelStage> stage_;  // whose end time is watched
    bool languageSubscribed_ = false;
};
