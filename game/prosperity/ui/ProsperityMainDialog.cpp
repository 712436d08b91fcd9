/*
 * Drives the dialog from template to claim. ShowWithContext binds the activity data, sets up the
 * tabs and selects the road; BuildViewModel wraps the task in callbacks, and the panel turns its
 * ranges into cells, fills the list and scrolls to the current one. A click travels through
 * OnClickCell to OnClaim without touching the cells. The outcome comes back through the ClaimStage
 * subscription, which refreshes the states and plays the claims. That subscription is dropped on
 * back and on destroy.
 */
#include "game/prosperity/ui/ProsperityMainDialog.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "foundation/components/WrappedSlider.h"
#include "foundation/kit/EngineKit.h"
#include "game/items/ui/RewardPresenter.h"
#include "game/prosperity/ProsperityLookup.h"
#include "game/phone/PhoneService.h"
#include "game/activities/ActivityConfigHandler.h"
#include "game/activities/ActivityMsgHandler.h"
#include "game/kit/ui/StageDisplayItem.h"
#include "game/prosperity/ui/ProsperityMainBg.h"
#include "game/prosperity/ui/ProsperityMainCell.h"
#include "game/ranks/ui/RankListBasePanel.h"
#include "ui/widgets/ButtonNode.h"

namespace {
engine::GameObject* Node(engine::Transform* parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}

// The empty range is static so that the returned reference stays valid after the call. Callers can
// then read fields without testing Reward.
const RangeReward& RangeOf(const ProsperityCellData& cell) {
    static const RangeReward kNone;
    return cell.Reward ? *cell.Reward : kNone;
}
}  // namespace

// --- list

void ProsperityMainAdapter::SetViewsHolderData(ProsperityCellHolder* holder, const ProsperityCellVmPtr& model) {
    if (holder->cell) holder->cell->Bind(model);
}

void ProsperityMainAdapter::UpdateViewsHolder(ProsperityCellHolder* holder) {
    OSAListBase::UpdateViewsHolder(holder);
    // Rows sized ahead by CollectItemsSizes need no second pass.
    const RangeReward* range = holder->cell ? holder->cell->GetRange() : nullptr;
    // The exact float comparison works because both sides normally come from the same GetHeight
    // code, here and in CollectItemsSizes. A difference means the row was laid out with another
    // size, such as the default, and has to be measured again.
    if (range && holder->cell->View && holder->cell->View->GetHeight(*range) != ItemSize(holder->ItemIndex))
        ScheduleComputeVisibilityTwinPass();
}

// Writes the view's height into the row's rect, keeping its width, and returns the same number so
// that the list and the rect agree. Rows without a range or view fall back to the base
// measurement.
float ProsperityMainAdapter::UpdateItemSizeOnTwinPass(engine::ui::list::AbstractViewsHolder* base) {
    auto* holder = static_cast<ProsperityCellHolder*>(base);
    const RangeReward* range = holder->cell ? holder->cell->GetRange() : nullptr;
    if (!range || !holder->cell->View) return OSAListBase::UpdateItemSizeOnTwinPass(base);
    const float size = holder->cell->View->GetHeight(*range);
    if (holder->rectTransform) holder->rectTransform->SetSizeWithCurrentAnchors({holder->rectTransform->rect().width, size});
    return size;
}

// Gives the list the real heights before any row exists, using the sample cell's views, so that
// scrolling to a far row lands correctly.
void ProsperityMainAdapter::CollectItemsSizes(engine::ui::list::ItemCountChangeMode mode, int count, int index,
                                              std::vector<float>& sizes) {
    if (mode == engine::ui::list::ItemCountChangeMode::Remove || count == 0 || !cellViewAsset || !Data) return;
    // `sizes` is indexed by absolute row. A reset with count 3 fills 0 to 2, whatever `index`
    // says; an insert of 2 at index 5 fills 5 and 6. Rows without data or a view leave their entry
    // as it came.
    const int from = mode == engine::ui::list::ItemCountChangeMode::Reset ? 0 : index;
    for (int i = from; i < from + count && i < Data->Count(); ++i) {
        const ProsperityCellVmPtr& cell = (*Data)[i];
        if (!cell) continue;
        const ProsperityMainCellView* view = cellViewAsset->GetView(cell->Style ? cell->Style->StyleId : std::string());
        if (view) sizes[static_cast<size_t>(i)] = view->GetHeight(RangeOf(*cell));
    }
}

// --- panel

void ProsperityMainPanel::SetInput(bool on) {
    // Both flags are needed: interactable stops the controls, while blocksRaycasts also keeps
    // drags from reaching the list during the entry scroll.
    if (adapterCanvas) {
        adapterCanvas->interactable = on;
        adapterCanvas->blocksRaycasts = on;
    }
}

void ProsperityMainPanel::Show(std::shared_ptr<ProsperityMainVm> vm) {
    Vm = std::move(vm);
    if (!Vm) return;
    BuildCells();
    if (adapter) adapter->SetItems(cells);
    // Input goes off before ScrollToCurrent, which may call its callback at once when there is
    // nothing to scroll. Turned off afterwards, it would stay off.
    SetInput(false);
    if (roadBg) {
        roadBg->Setup(Vm->Rewards);
        // The slider starts at SliderProgress; when AnimateSlider is set, ScrollToCurrent later
        // raises it to Progress.
        if (roadBg->bgSlider) roadBg->bgSlider->SetValueImmediate(Vm->SliderProgress);
    }
    engine::Ref<ProsperityMainPanel> self(this);
    // Each showing takes the next number. If the road is shown again while entry 1 still scrolls,
    // showing_ becomes 2 and the end of entry 1 no longer matches, so it cannot enable input in
    // the middle of entry 2. The Ref covers a panel destroyed in the meantime.
    ScrollToCurrent([self, showing = ++showing_] {
        if (self && self->showing_ == showing) self->SetInput(true);
    });
}

void ProsperityMainPanel::BuildCells() {
    cells.clear();
    engine::Ref<ProsperityMainPanel> self(this);
    for (const auto& range : Vm->Rewards) {
        auto cell = std::make_shared<ProsperityCellData>();
        cell->Reward = range;
        const int32_t stage = range ? range->claimStage : 0;
        cell->State = Vm->GetClaimState ? Vm->GetClaimState(stage) : ClaimState::Locked;
        // The cell owns OnClick, so capturing the shared pointer here would make the cell keep
        // itself alive. The weak pointer avoids that cycle.
        std::weak_ptr<ProsperityCellData> weak = cell;
        cell->OnClick = [self, weak] {
            if (auto c = weak.lock(); c && self) self->OnClickCell(*c);
        };
        cells.push_back(std::move(cell));
    }
    // FindFocusIndex and the row offsets in ScrollToCurrent depend on this order, in which a
    // larger index is a lower row.
    std::reverse(cells.begin(), cells.end());
}

// With ranges at 300, 200 and 100 (indexes 0 to 2) and a Progress of 150, index 2 fails as 100 is
// below 150, and index 1 is returned as 200 reaches it. If the range at 100 were still claimable,
// index 2 would win unless ignoreClaimable is set. Index 0 is never tested, being the answer when
// nothing else matches.
int32_t ProsperityMainPanel::FindFocusIndex(bool ignoreClaimable) const {
    if (cells.empty()) return -1;
    for (int32_t i = static_cast<int32_t>(cells.size()) - 1; i > 0; --i) {
        const RangeReward& range = RangeOf(*cells[static_cast<size_t>(i)]);
        if (range.prog >= Vm->Progress) return i;
        if (!ignoreClaimable && Vm->GetClaimState && Vm->GetClaimState(range.claimStage) == ClaimState::CanClaim)
            return i;
    }
    return 0;
}

// Every path must lead to onDone, directly or through an animation, because Show relies on it to
// turn the input back on.
void ProsperityMainPanel::ScrollToCurrent(std::function<void()> onDone) {
    const int32_t n = static_cast<int32_t>(cells.size());
    if (n == 0 || !adapter || !adapter->IsInitialized()) {
        if (onDone) onDone();
        return;
    }
    int32_t i = FindFocusIndex(false);
    // The layout is rebuilt first so that the scroll works with the content's current size, not
    // the one from before SetItems.
    if (auto* content = adapter->_Params.content.Get()) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    // Aims one row below the focus, clamped to the last row.
    i = std::min(i + 1, n - 1);
    if (Vm->AnimateSlider) {
        // Here the list jumps straight to its place and the slider's rise is the animation, so
        // onDone is handed to the slider.
        adapter->ScrollTo(i, kEntryOffset, kEntryPivot);
        if (roadBg && roadBg->bgSlider)
            roadBg->bgSlider->AnimateTo(Vm->Progress, Vm->SliderRatio, kRiseSeconds, std::move(onDone));
        else if (onDone)
            onDone();
        return;
    }
    // Starts up to two rows lower and glides up to the target. With 6 rows and the focus at 1, the
    // target is 2, the jump goes to 4 and the smooth scroll runs from there to 2.
    adapter->ScrollTo(std::min(i + 2, n - 1), kEntryOffset, kEntryPivot);
    // onDone is passed by copy, not moved, because it is still needed here when SmoothScrollTo
    // reports false.
    if (!adapter->SmoothScrollTo(i, kEntryScrollSeconds, kEntryOffset, kEntryPivot, onDone) && onDone) onDone();
}

void ProsperityMainPanel::OnClickCell(const ProsperityCellData& cellVm) {
    if (!Vm || !Vm->GetClaimState) return;
    const int32_t stage = RangeOf(cellVm).claimStage;
    // Asks for the state anew instead of using the cell's stored State, so a click is judged by
    // the task's present values. OnClaim is called only for a claimable stage.
    if (Vm->GetClaimState(stage) == ClaimState::CanClaim && Vm->OnClaim) Vm->OnClaim(stage);
}

void ProsperityMainPanel::OnClickShowDetail() {
    PhoneService::Instance().dialogStack.Show(ProsperityMainDialog::kDetailDialog,
                                              static_cast<int32_t>(DialogShowOption::kToast));
}

// Updates the states of all cells first, including those scrolled out of view, then plays the
// claim on visible rows only.
void ProsperityMainPanel::OnClaimStageChanged(int64_t stage) {
    if (!Vm) return;
    for (auto& cell : cells)
        if (Vm->GetClaimState) cell->State = Vm->GetClaimState(RangeOf(*cell).claimStage);
    if (adapter && adapter->IsInitialized()) {
        for (int v = 0; v < adapter->VisibleItemsCount(); ++v) {
            ProsperityCellHolder* holder = adapter->GetItemViewsHolder(v);
            if (!holder->cell || !holder->cell->GetRange()) continue;
            const RangeReward range = *holder->cell->GetRange();
            const int64_t s = range.claimStage;
            // Passes only stages above the old ClaimedStage and up to the new one. Going from 2 to
            // 4 plays stages 3 and 4; a repeated or lower value plays nothing.
            if (stage < s || Vm->ClaimedStage >= s) continue;
            std::function<void()> open;
            // Only the row of the new stage opens the reward box, so a jump over several stages
            // shows one box. The rewards are captured by value, so the callback does not depend on
            // the row still holding this range.
            if (s == stage)
                open = [rewards = range.rewards.value_or(std::vector<public_::Item>{})] {
                    RewardPresenter::ShowRewardBox(rewards, {}).Forget();
                };
            holder->cell->PlayClaim(std::move(open));
        }
    }
    // Written last, since the loop above compares against the previous value.
    Vm->ClaimedStage = stage;
}

// --- tabs

void ProsperityTab::Init(int32_t buttonIndex, std::function<void(int32_t)> action) {
    // The index is what SelectTab compares and what a click reports. The tab starts unselected, so
    // SelectTab has to run after all tabs are set up.
    index = buttonIndex;
    onClick = std::move(action);
    SetSelected(false);
}

void ProsperityTab::SetSelected(bool selected) {
    const size_t k = selected ? 1 : 0;
    // With fewer than two sprites in btnBg, the missing state keeps the sprite already shown.
    if (btn && k < btnBg.size()) btn->sprite = btnBg[k];
    if (controlGroup) EngineKit::SetCanvasGroupActive(controlGroup, selected);
    if (controlGroup) controlGroup->interactable = selected;
}

void ProsperityTab::OnClick() {
    if (onClick) onClick(index);
}

// --- dialog

void ProsperityMainDialog::RegisterTemplate() {
    const std::string name = std::string("Dialog/") + kName;
    // Makes repeated calls harmless: the name is registered once.
    if (engine::Template::IsRegistered(name)) return;
    engine::Template::Register(name, [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        auto* dialog = root.AddComponent<ProsperityMainDialog>();
        engine::Transform* t = root.GetTransform();
        dialog->mainBg = Node(t, "MainBg");
        // The order fixes the tab indexes, which must match ProsperityMainTab: road 0, rank 1.
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* tab = Node(t, i == 0 ? "TabRoad" : "TabRank");
            auto* view = tab->AddComponent<ProsperityTab>();
            view->btn = tab->AddComponent<engine::ui::Image>();
            ui::MakeButton(*tab, view, &ProsperityTab::OnClick);
            view->controlGroup = Node(tab->GetTransform(), "Group")->AddComponent<engine::ui::CanvasGroup>();
            dialog->prosperityTabs.push_back(view);
        }
        engine::GameObject* panelGo = Node(t, "MainPanel");
        auto* panel = panelGo->AddComponent<ProsperityMainPanel>();
        dialog->prosperityMainPanel = panel;
        ui::AddButton(*panelGo, "Detail", panel, &ProsperityMainPanel::OnClickShowDetail);
        auto* listRt = panelGo->GetComponent<engine::ui::RectTransform>();
        listRt->anchorMin = listRt->anchorMax = {0, 0};
        listRt->pivot = {0, 0};
        // With both anchors on the same point, sizeDelta is the panel's actual size. The list and
        // viewport below stretch from 0 to 1 with a zero sizeDelta, so they take over this 840 by
        // 1200.
        listRt->sizeDelta = {840, 1200};
        engine::GameObject* listGo = Node(panelGo->GetTransform(), "Road");
        auto* rt = listGo->GetComponent<engine::ui::RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        panel->adapterCanvas = listGo->AddComponent<engine::ui::CanvasGroup>();
        engine::GameObject* viewport = Node(listGo->GetTransform(), "Viewport");
        auto* vp = viewport->GetComponent<engine::ui::RectTransform>();
        vp->anchorMin = {0, 0};
        vp->anchorMax = {1, 1};
        vp->sizeDelta = {0, 0};
        // The background scrolls with the list, behind it.
        engine::GameObject* bgGo = Node(panelGo->GetTransform(), "RoadBg");
        // RoadBg is created after the list and would otherwise be drawn over it.
        bgGo->GetTransform()->SetAsFirstSibling();
        auto* bg = bgGo->AddComponent<ProsperityMainBg>();
        bg->bgRect = bgGo->GetComponent<engine::ui::RectTransform>();
        engine::GameObject* sliderGo = Node(bgGo->GetTransform(), "Slider");
        auto* slider = sliderGo->AddComponent<ProsperityMainBgSlider>();
        slider->sliderRect = sliderGo->GetComponent<engine::ui::RectTransform>();
        slider->sliderBgRect = Node(sliderGo->GetTransform(), "Track")->GetComponent<engine::ui::RectTransform>();
        slider->slider = sliderGo->AddComponent<WrappedSlider>();
        slider->slider->sliderType = SliderDirection::Vertical;
        slider->stageItem = Node(sliderGo->GetTransform(), "Stage")->AddComponent<StageDisplayItem>();
        slider->stageScore = Node(sliderGo->GetTransform(), "Score")->AddComponent<engine::ui::Text>();
        slider->trophyAnim = Node(bgGo->GetTransform(), "Trophies")->AddComponent<ProsperityMainTrophyAnim>();
        bg->bgSlider = slider;
        panel->roadBg = bg;

        // One row kept out of the list: its views give the heights and markers of every style.
        engine::GameObject* sample = Node(bgGo->GetTransform(), "CellSample");
        sample->SetActive(false);
        ProsperityMainCell* sampleCell = ProsperityMainCell::Build(sample->GetTransform());
        auto* adapter = listGo->AddComponent<ProsperityMainAdapter>();
        adapter->_Params.viewport = engine::Ref<engine::ui::RectTransform>(vp);
        adapter->_Params.ItemPrefab = engine::Template::Get(ProsperityMainDialog::kCellTemplate);
        adapter->_Params.defaultItemSize = ProsperityMainCell::kRwdHeight;
        // The adapter and the background keep plain pointers into the sample cell, so the sample
        // must stay alive as long as either of them uses it.
        adapter->cellViewAsset = &sampleCell->cellViewAsset;
        bg->cellViewAsset = &sampleCell->cellViewAsset;
        bg->prosperityMainAdapter = adapter;
        panel->adapter = adapter;
        ui::AddButton(*panelGo, "DetailBtn", panel, &ProsperityMainPanel::OnClickShowDetail, {120, 120});
        dialog->rankTabsPanel = std::make_shared<ProsperityRankTabsPanel>();
        engine::GameObject* ranks = Node(t, "RankTabs");
        dialog->rankTabsPanel->Build(*ranks);
        dialog->rankTabsPanel->Hide();
    });
    // Has its own name and guard because the list's ItemPrefab is fetched by kCellTemplate.
    if (!engine::Template::IsRegistered(kCellTemplate))
        engine::Template::Register(kCellTemplate, [](engine::GameObject& root) {
            root.AddComponent<engine::ui::RectTransform>();
            ProsperityMainCell::Build(root.GetTransform());
        });
}

void ProsperityMainDialog::ShowWithContext(std::shared_ptr<DialogContext> context) {
    PhoneDialog::ShowWithContext(std::move(context));
    // Must come before SelectTab(0), which builds the road from activityBasic and activityTask.
    BindActivity();
    engine::Ref<ProsperityMainDialog> self(this);
    for (size_t i = 0; i < prosperityTabs.size(); ++i)
        prosperityTabs[i]->Init(static_cast<int32_t>(i), [self](int32_t k) {
            if (self) self->SelectTab(k);
        });
    SelectTab(0);
}

void ProsperityMainDialog::BindActivity() {
    auto [basic, task] = ProsperityLookup::GetActivityProgress();
    activityBasic = std::move(basic);
    activityTask = std::move(task);
    if (!activityBasic || !activityTask) {
        engine::Log::Warning("ProsperityMainDialog: no prosperity activity or task; the road stays empty");
        return;
    }
    // Showing the dialog again must not register the handler twice, or one claim would be handled
    // twice. The delegate is kept as a member because UnbindActivity needs it to unregister.
    if (bound_) return;
    onClaimStage_ = engine::Delegate<void(int64_t)>(this, &ProsperityMainDialog::OnClaimStageChanged);
    activityTask->ClaimStage.ViewRegister(onClaimStage_, this, false);
    bound_ = true;
}

// May be called repeatedly: back and destroy both come here, and after the first call bound_ is
// false and nothing is left to unregister.
void ProsperityMainDialog::UnbindActivity() {
    if (bound_ && activityTask) activityTask->ClaimStage.ViewUnRegister(onClaimStage_);
    bound_ = false;
}

void ProsperityMainDialog::OnClaimStageChanged(int64_t stage) {
    if (prosperityMainPanel) prosperityMainPanel->OnClaimStageChanged(stage);
}

void ProsperityMainDialog::OnAppBackButton() {
    UnbindActivity();
    Close();
}

void ProsperityMainDialog::OnDestroy() {
    UnbindActivity();
    PhoneDialog::OnDestroy();
}

void ProsperityMainDialog::SelectTab(int32_t i) {
    for (ProsperityTab* tab : prosperityTabs) tab->SetSelected(tab->index == i);
    if (mainBg) mainBg->SetActive(i == static_cast<int32_t>(ProsperityMainTab::Main));
    if (i == static_cast<int32_t>(ProsperityMainTab::Main)) {
        if (rankTabsPanel) rankTabsPanel->Hide();
        // Each selection of the road builds a new view model, so returning from the ranks picks up
        // present progress and claims and runs the entry scroll again.
        if (prosperityMainPanel) prosperityMainPanel->Show(BuildViewModel());
    } else if (i == static_cast<int32_t>(ProsperityMainTab::Ranking) && rankTabsPanel) {
        rankTabsPanel->Show();
    }
}

ClaimState ProsperityMainDialog::GetCellState(int32_t stage) const {
    if (!activityTask) return ClaimState::Locked;
    // Ranges the list does not hold (none, or past its end) stay locked.
    const auto rewards = activityBasic ? ActivityConfigHandler::GetTaskRwdList(activityBasic->ActId, activityTask->TaskId.Value())
                                       : ActivityConfigHandler::RangeList{};
    return ProsperityRoadData::CellState(activityTask->ClaimStage.Value(), activityTask->CurProg.Value(), rewards, stage);
}

std::shared_ptr<ProsperityMainVm> ProsperityMainDialog::BuildViewModel() {
    auto vm = std::make_shared<ProsperityMainVm>();
    // Both start equal, so the slider is set to the current total at once. This total places the
    // focus, whereas the claim states below are worked out from the task's CurProg.
    vm->Progress = vm->SliderProgress = ProsperityLookup::GetTotalProsperity();
    if (!activityBasic || !activityTask) {
        // Without an activity the road has no rewards and any stage asked for is locked, so the
        // panel can still be shown.
        vm->GetClaimState = [](int32_t) { return ClaimState::Locked; };
        return vm;
    }
    vm->Rewards = ActivityConfigHandler::GetTaskRwdList(activityBasic->ActId, activityTask->TaskId.Value());
    vm->ClaimedStage = activityTask->ClaimStage.Value();
    // The callbacks hold their own shared pointers to the task and the activity, so they stay
    // usable even if the dialog's members are replaced.
    auto task = activityTask;
    auto basic = activityBasic;
    // The view model owns GetClaimState, so a shared capture would keep the model alive forever.
    // If the model is gone, the state is worked out against an empty list.
    std::weak_ptr<ProsperityMainVm> weakVm = vm;
    vm->GetProgress = [task] { return static_cast<int32_t>(task->ClaimStage.Value()); };
    vm->GetClaimState = [task, weakVm](int32_t stage) {
        auto v = weakVm.lock();
        return ProsperityRoadData::CellState(task->ClaimStage.Value(), task->CurProg.Value(),
                                             v ? v->Rewards : ActivityConfigHandler::RangeList{}, stage);
    };
    vm->OnClaim = [basic, task](int32_t stage) { ActivityMsgHandler::ActivityClaimTaskReq(*basic, *task, stage); };
    engine::Ref<ProsperityMainDialog> self(this);
    vm->OnClose = [self] {
        if (self) self->Close();
    };
    return vm;
}
