/*
 * Fills and runs the dialog that shows a player's place on an activity island's reward ladder.
 * Show looks up the land and its progress, derives the bar and the row models from them, hands the
 * rows to the list and only then lets the base class show the dialog. The countdown runs beside
 * this under one fixed key: it starts in Show, writes its label through OnTick and ends in Close.
 * Build and RegisterTemplates assemble the dialog and its rows in code, and the list fetches the
 * row template itself when it was given no prefab.
 */
#include "game/activities/ui/RewardProgressPreviewDialog.h"

#include <algorithm>
#include <limits>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/guide/OperationsLands.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemIcons.h"
#include "game/homeland/LandRegistry.h"
#include "game/guide/GuideManager.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "model/Item.h"
#include "ui/dialogs/DialogUtil.h"
#include "model/Operations.h"

namespace {
// Shared by the row template, the list's default item size and the list's height, which have to
// agree for the rows to fit.
constexpr float kRowHeight = 160;

engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
engine::Ref<engine::ui::Text> Label(const char* name, engine::GameObject& parent) {
    return engine::Ref<engine::ui::Text>(Node(name, parent)->AddComponent<engine::ui::Text>());
}
}  // namespace

void ProgressOsa::Awake() {
    // A prefab set beforehand wins. Otherwise the row template is registered first, since Get
    // needs it to be known, and the item size is set to match it.
    if (!_Params.ItemPrefab.IsValid() && !_Params.ItemPrefabObject) {
        RewardProgressPreviewDialog::RegisterTemplates();
        _Params.ItemPrefab = engine::Template::Get(RewardProgressPreviewDialog::kRowTemplate);
        _Params.defaultItemSize = kRowHeight;
    }
}

// Runs whenever the list gives a row a model. Bind sets the row's look anew, so a reused cell does
// not keep the marks of its former reward.
void ProgressOsa::SetViewsHolderData(BaseViewHolder<ProgressRewardItem>* holder, const ProgressRewardData& model) {
    if (holder && holder->cell) holder->cell->Bind(model);
}

void RewardProgressPreviewDialog::Show() {
    const int32_t landId = LandRegistry::CurrentLandId(static_cast<int32_t>(LandType::Activity));
    landData_ = OperationsLands::FindHolding(landId);
    // Cleared first, so that reopening on a land without progress does not show the ladder of the
    // land before.
    progData_.reset();
    if (landData_)
        if (const auto* found = landData_->landProgress.Find(landId)) progData_ = *found;
    currentProgress_ = progData_ ? progData_->currentPg.Value() : 0;
    // -1 stands both for no progress data and for all targets reached; the code below treats the
    // two alike and shows a full bar with "Max".
    currentIndex_ = progData_ ? ProgressRewardItem::CurrentIndex(*progData_, currentProgress_) : -1;
    StartCountDown();
    if (title)
        title->text = engine::Localization::Get(
            "label_ui_event_island_" + std::to_string(landData_ ? OperationsLands::FirstIslandId(*landData_) : 0));

    models_ = progData_ ? ProgressRewardItem::BuildModels(*progData_) : std::vector<ProgressRewardData>{};
    if (scoreImage) ItemIcons::SetIcon(scoreImage.Get(), scoreResType, static_cast<int32_t>(IconStyle::outline));
    std::string text = "Max";
    float value = 1.0f;
    if (currentIndex_ >= 0) {
        const auto& rewards = progData_->progressReward.AsVector();
        const int32_t target = rewards[static_cast<size_t>(currentIndex_)]->targetPg;
        // The bar covers only the stretch from the previous target to the next one; before the
        // first target, or after a null entry, it starts at 0.
        const int32_t previous = currentIndex_ > 0 && rewards[static_cast<size_t>(currentIndex_ - 1)]
                                     ? rewards[static_cast<size_t>(currentIndex_ - 1)]->targetPg
                                     : 0;
        const int32_t span = target - previous;
        // With targets 10 and 30 and progress 15, previous is 10 and span is 20, so the bar stands
        // at 0.25 and the text reads "5/20". A span of zero or less would make the division
        // meaningless and gives a full bar.
        value = span > 0 ? std::clamp(static_cast<float>(currentProgress_ - previous) / static_cast<float>(span), 0.0f, 1.0f) : 1.0f;
        text = std::to_string(currentProgress_ - previous) + "/" + std::to_string(span);
    }
    if (slider) slider->SetValue(value);
    if (sliderText && sliderText->text != text) sliderText->text = text;

    // From here positions in models_ are list rows and no longer ladder indices, while each model
    // keeps its own Index. Of five rewards, the one with Index 1 lands in row 3, which is why the
    // current row is searched for again and currentIndex_ is not used.
    std::reverse(models_.begin(), models_.end());
    const int32_t count = static_cast<int32_t>(models_.size());
    int32_t row = -1;
    for (int32_t i = 0; i < count; ++i)
        if (models_[static_cast<size_t>(i)].IsCurrent) row = i;
    scrolledTo_ = row <= 0 ? count - 1 : row;
    if (auto* list = progressOsa.Get()) {
        // Start does nothing once the list has its Data, so this call prepares the list for
        // SetItems on the first opening and is harmless on later ones.
        list->Start();
        list->SetItems(models_);
        // An empty ladder leaves scrolledTo_ at -1, and there is no row to scroll to.
        if (scrolledTo_ >= 0) list->ScrollTo(scrolledTo_);
    }
    GuideManager::TryRunStep(GuideType::ActivityLandReward, 1);  // runs only when the guide is due
    AnimatedDialog<RewardProgressContext>::Show();
}

void RewardProgressPreviewDialog::StartCountDown() {
    auto* center = CountDownCenter::DefaultCenter();
    // Stopped before anything else, so a countdown from an earlier opening does not go on when the
    // land is now missing or its time is over.
    if (center) center->StopCountDown(kCountDownKey);
    if (!landData_) return;
    // A negative endTime counts as no end and gives the largest int32 value. Other times are
    // clamped between 0 and that value, so a past end gives 0 and the casts below cannot overflow.
    const int64_t left = landData_->endTime < 0 ? std::numeric_limits<int32_t>::max()
                                                : std::clamp<int64_t>(landData_->endTime - TimeKit::GetServerTime(), 0,
                                                                      std::numeric_limits<int32_t>::max());
    // Writes the label at once instead of waiting for the first tick. With nothing left this call
    // sets the finished text, and no countdown is started.
    OnTick(static_cast<int32_t>(left));
    if (center && left > 0)
        center->StartCountDown(static_cast<int32_t>(left), kCountDownKey, CountDownCenter::Callback(this, &RewardProgressPreviewDialog::OnTick));
}

void RewardProgressPreviewDialog::OnTick(int32_t remaining) {
    const std::string text = remaining > 0 ? TimeKit::TimeLeftFormat(remaining)
                                           : engine::Localization::Get("ui_activity_common_function_time_finish");
    if (countDown && countDown->text != text) countDown->text = text;
}

void RewardProgressPreviewDialog::OnButtonIntro() {
    DialogUtil::ShowDialog<DialogBase>(nullptr, DialogShowOption::kToast, kGuideDialog);
}

void RewardProgressPreviewDialog::Close() {
    AnimatedDialog<RewardProgressContext>::Close();
    // The countdown's callback points at this dialog, so it must not outlive the closing. The key
    // is the one StartCountDown uses.
    if (auto* center = CountDownCenter::DefaultCenter()) center->StopCountDown(kCountDownKey);
}

void RewardProgressPreviewDialog::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {900, 1400};
    auto* dialog = root.AddComponent<RewardProgressPreviewDialog>();
    // The screen behind the ladder: a tap on it closes the ladder.
    engine::GameObject* mask = Node("BgMask", root);
    engine::ui::RectTransform::Of(mask)->sizeDelta = engine::ui::Canvas::kDefaultSize;
    auto* shade = mask->AddComponent<engine::ui::Image>();
    shade->color = {0, 0, 0, 0.7f};
    dialog->bgMask = engine::Ref<engine::ui::Image>(shade);
    dialog->title = Label("Title", root);
    dialog->countDown = Label("CountDown", root);
    dialog->sliderText = Label("ProgressText", root);
    dialog->scoreImage = engine::Ref<engine::ui::Image>(Node("ScoreIcon", root)->AddComponent<engine::ui::Image>());
    dialog->slider = engine::Ref<WrappedSlider>(Node("Slider", root)->AddComponent<WrappedSlider>());
    auto* intro = Node("IntroButton", root)->AddComponent<engine::ui::Button>();
    intro->onClick += engine::Delegate<void()>(dialog, &RewardProgressPreviewDialog::OnButtonIntro);
    engine::GameObject* listObject = Node("Rewards", root);
    auto* rect = engine::ui::RectTransform::Of(listObject);
    // Tall enough for five rows, 800 units; the viewport below is anchored to all four corners
    // with no extra size and so covers the same area.
    rect->sizeDelta = {800, kRowHeight * 5};
    auto* viewport = engine::ui::RectTransform::Of(Node("Viewport", *listObject));
    viewport->anchorMin = {0, 0};
    viewport->anchorMax = {1, 1};
    viewport->sizeDelta = {0, 0};
    auto* list = listObject->AddComponent<ProgressOsa>();
    list->_Params.viewport = engine::Ref<engine::ui::RectTransform>(viewport);
    dialog->progressOsa = engine::Ref<ProgressOsa>(list);
}

// Can be called any number of times: each template is registered only if its name is still free.
// ProgressOsa::Awake relies on this when it calls here without knowing whether the dialog did.
void RewardProgressPreviewDialog::RegisterTemplates() {
    if (!engine::Template::IsRegistered(kTemplate)) engine::Template::Register(kTemplate, &RewardProgressPreviewDialog::Build);
    if (!engine::Template::IsRegistered(kRowTemplate))
        engine::Template::Register(kRowTemplate, [](engine::GameObject& root) {
            root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {800, kRowHeight};
            auto* row = root.AddComponent<ProgressRewardItem>();
            row->lockGo = engine::Ref<engine::GameObject>(Node("Lock", root));
            row->claimed = engine::Ref<engine::GameObject>(Node("Claimed", root));
            engine::GameObject* reward = Node("Reward", root);
            row->rewardRoot = engine::Ref<engine::GameObject>(reward);
            // Built below the reward root, as the box picture is below the box root, so switching
            // a root hides its whole content.
            row->rewardItem = engine::Ref<RewardDisplayItem>(RewardDisplayItem::Build(reward->GetTransform()));
            engine::GameObject* box = Node("Box", root);
            row->boxRoot = engine::Ref<engine::GameObject>(box);
            row->boxImage = engine::Ref<engine::ui::Image>(Node("BoxImage", *box)->AddComponent<engine::ui::Image>());
            row->nowRoot = engine::Ref<engine::GameObject>(Node("Now", root));
            row->tileImg = engine::Ref<engine::ui::Image>(Node("Tile", root)->AddComponent<engine::ui::Image>());
            row->separatorTop = engine::Ref<engine::GameObject>(Node("SeparatorTop", root));
            row->separatorBottom = engine::Ref<engine::GameObject>(Node("SeparatorBottom", root));
            row->itemIndex = Label("Index", root);
            // The button sits on the row's root, so the tap belongs to the whole row and not just
            // to the box picture.
            auto* tap = root.AddComponent<engine::ui::Button>();
            tap->onClick += engine::Delegate<void()>(row, &ProgressRewardItem::OnCellClick);
        });
}
