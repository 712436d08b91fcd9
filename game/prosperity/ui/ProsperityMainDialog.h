#pragma once
// The phone's prosperity app: the road of the prosperity task's reward ranges (highest on top)
// over its filling background, claims of reached ranges, and the rank lists on the second tab.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Delegate.h"
#include "game/prosperity/ProsperityRoadData.h"
#include "game/phone/PhoneDialog.h"
#include "ui/lists/OSAListBase.h"

namespace engine::ui {
class CanvasGroup;
class Image;
struct Sprite;
}  // namespace engine::ui
class ProsperityMainBg;
class ProsperityMainCell;
class ProsperityMainCellViewAsset;
class ProsperityRankTabsPanel;

using ProsperityMainVm = ProsperityRoadData;
using ProsperityCellVmPtr = std::shared_ptr<ProsperityCellData>;

enum class ProsperityMainTab : int32_t { Main = 0, Ranking = 1 };

using ProsperityCellHolder = OSAListViewHolder<ProsperityMainCell>;

class ProsperityMainAdapter : public OSAListBase<ProsperityCellVmPtr, ProsperityCellHolder> {
public:
    const ProsperityMainCellViewAsset* cellViewAsset = nullptr;
    void SetViewsHolderData(ProsperityCellHolder* holder, const ProsperityCellVmPtr& model) override;

protected:
    void UpdateViewsHolder(ProsperityCellHolder* holder) override;
    float UpdateItemSizeOnTwinPass(engine::ui::list::AbstractViewsHolder* holder) override;
    void CollectItemsSizes(engine::ui::list::ItemCountChangeMode mode, int count, int index,
                           std::vector<float>& sizes) override;
};

class ProsperityMainPanel : public engine::Behaviour {
public:
    static constexpr float kEntryOffset = 0.9f, kEntryPivot = 1, kEntryScrollSeconds = 0.55f, kRiseSeconds = 1;

    ProsperityMainBg* roadBg = nullptr;
    ProsperityMainAdapter* adapter = nullptr;
    engine::ui::CanvasGroup* adapterCanvas = nullptr;
    std::shared_ptr<ProsperityMainVm> Vm;
    std::vector<ProsperityCellVmPtr> cells;  // highest range first

    void Show(std::shared_ptr<ProsperityMainVm> vm);
    void OnClickCell(const ProsperityCellData& cellVm);
    void OnClickShowDetail();
    void OnClaimStageChanged(int64_t stage);
    // The first cell from the bottom whose range is at or above the prosperity, or claimable
    // (unless ignored); 0 when the walk reaches the top, -1 without cells.
    int32_t FindFocusIndex(bool ignoreClaimable) const;

private:
    void BuildCells();
    void ScrollToCurrent(std::function<void()> onDone);
    void SetInput(bool on);
    // Counts the showings: only the latest entry's end gives the input back.
    uint32_t showing_ = 0;
};

class ProsperityTab : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::ui::Sprite>> btnBg;  // 0 unselected, 1 selected
    engine::ui::Image* btn = nullptr;
    engine::ui::CanvasGroup* controlGroup = nullptr;
    std::function<void(int32_t)> onClick;
    int32_t index = 0;

    void Init(int32_t buttonIndex, std::function<void(int32_t)> action);
    void SetSelected(bool selected);
    void OnClick();
};

class ProsperityMainDialog : public PhoneDialog {
public:
    static constexpr const char* kName = "ProsperityMainDialog";
    static constexpr const char* kDetailDialog = "ProsperityDetailDialog";
    static constexpr const char* kCellTemplate = "ProsperityMainCell";
    // The packaged "Dialog/ProsperityMainDialog": two tabs, the road panel over its background.
    static void RegisterTemplate();

    engine::GameObject* mainBg = nullptr;
    std::vector<ProsperityTab*> prosperityTabs;
    ProsperityMainPanel* prosperityMainPanel = nullptr;
    std::shared_ptr<ProsperityRankTabsPanel> rankTabsPanel;
    std::shared_ptr<::Core::Model::Activity::LocalActivityBasicData> activityBasic;
    std::shared_ptr<::Core::Model::Activity::LocalActivityTaskData> activityTask;

    void ShowWithContext(std::shared_ptr<DialogContext> context) override;
    void OnAppBackButton() override;
    void SelectTab(int32_t i);
    std::shared_ptr<ProsperityMainVm> BuildViewModel();
    ClaimState GetCellState(int32_t stage) const;
    void OnDestroy() override;

private:
    void BindActivity();
    void UnbindActivity();
    void OnClaimStageChanged(int64_t stage);
    engine::Delegate<void(int64_t)> onClaimStage_;
    bool bound_ = false;
};
