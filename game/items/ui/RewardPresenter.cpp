/*
 * Chains dialogs with coroutines: a step makes a fresh completion source, hands its completing
 * action out as the dialog's close action, and suspends on the source's task. This holds together
 * as long as `done` runs on failure too, so the opening functions run it themselves when they
 * cannot show a dialog. The installed presenter and animal view are static state shared by all
 * calls.
 */
#include "game/items/ui/RewardPresenter.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/tasks/CompletionSource.h"
#include "game/items/RewardMerge.h"
#include "game/items/BoxConfigs.h"
#include "game/items/ItemKeys.h"
#include "game/items/FlightStart.h"
#include "game/items/RewardAnimator.h"
#include "game/items/ui/TreasureRewardDialog.h"
#include "game/items/ui/RewardListDisplay.h"
#include "model/Resource.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
// An action that completes `source` once, however often it runs.
std::function<void()> Completes(engine::CompletionSource<> source) {
    // The lambda keeps its own copy of the source, which has to share its state with the caller's
    // `closed` for the await to resume. `mutable` makes that copy non-const.
    return [source]() mutable { source.TrySetResult(); };
}
}  // namespace

// The lists are taken by value because the coroutine goes on using them across its suspensions,
// when the caller's own lists may be gone.
engine::Task<void> RewardPresenter::ShowRewardBox(Items rewardList, Animals animalInfos, std::string title) {
    if (Current()) {
        // This check comes before the one for empty lists, so an installed presenter is also told
        // about empty ones.
        Current()(rewardList, animalInfos, title);
        co_return;
    }
    if (rewardList.empty() && animalInfos.empty()) co_return;
    for (const auto& item : rewardList) {
        if (item.type() != kBoxType) continue;
        engine::CompletionSource<> closed;
        OpenBox(item, Completes(closed), title);
        co_await closed.Task();
    }
    for (const auto& animal : animalInfos) {
        engine::CompletionSource<> closed;
        ShowAnimalResult(animal, Completes(closed));
        co_await closed.Task();
    }
    PlayResourceFly(rewardList);
}

engine::Task<void> RewardPresenter::ShowThen(Items rewardList, std::function<void()> onComplete, std::string title) {
    // With an installed presenter the task ends without any dialog, and onComplete still runs
    // after it.
    engine::Task<void> shown = ShowRewardBox(std::move(rewardList), Animals{}, std::move(title));
    co_await shown;
    if (onComplete) onComplete();
}

void RewardPresenter::ShowBoxRewards(const Items& rewardList) {
    if (rewardList.size() == 1 && rewardList.front().type() == kBoxType) {
        OpenBox(rewardList.front(), nullptr);
        return;
    }
    BoxOpenSummary(rewardList).Forget();
}

// Takes a copy of the list: ShowBoxRewards forgets the task and returns while the boxes are still
// being opened.
engine::Task<void> RewardPresenter::BoxOpenSummary(Items rewardList) {
    if (rewardList.empty()) co_return;
    for (const auto& item : rewardList) {
        engine::CompletionSource<> closed;
        // An item that is not a box completes its source at once, so the await below does not hold
        // up a mixed list.
        OpenBox(item, Completes(closed));
        co_await closed.Task();
    }
    auto context = std::make_shared<RewardListContext>();
    context->Title = engine::Localization::Get(kSummaryTitleKey);
    context->Items = RewardMerge::MergeRewards(rewardList);
    RewardListDisplayDialog::RegisterTemplate();
    if (!DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kToast, "RewardListDisplayDialog"))
        engine::Log::Warning("rewards: no reward list dialog");
}

void RewardPresenter::OpenBox(const public_::Item& item, std::function<void()> done, const std::string& title) {
    if (item.type() != kBoxType) {
        if (done) done();
        return;
    }
    const int32_t key = ItemKeys::KeyOf(item);
    const auto* box = BoxConfigs::FindBox(key);
    if (!box) {
        // Waiting for a dialog that cannot show its box would stall the sequence.
        engine::Log::Warning("rewards: no configuration of box " + std::to_string(key) + "; not opened");
        if (done) done();
        return;
    }
    auto context = std::make_shared<TreasureRewardContext>();
    context->Rewards = {item};
    // BoxId picks the model that the dialog shows, while Rewards above is what it expands into the
    // box's contents.
    context->BoxId = box->id;
    context->RewardsReady = true;
    context->Title = title;
    // Copied rather than moved, because the failure branch below still needs `done`.
    context->onCloseAction = done;
    TreasureRewardDialog::RegisterTemplate();
    if (!DialogUtil::ShowDialog<TreasureRewardDialog>(context, DialogShowOption::kToast)) {
        engine::Log::Warning("rewards: no treasure dialog for box " + std::to_string(key));
        if (done) done();
    }
}

void RewardPresenter::ShowAnimalResult(const response::AnimalInfo& animal, std::function<void()> done) {
    // A view that returns false leaves running `done` to this function.
    if (!AnimalView() || !AnimalView()(animal, done)) {
        engine::Log::Warning("rewards: no draw result dialog for animal " + std::to_string(animal.id()));
        if (done) done();
    }
}

void RewardPresenter::PlayResourceFly(const Items& rewardList) {
    RewardAnimator* animator = RewardAnimator::Instance();
    if (!animator) return;
    // Without a game canvas the resources start from the zero position.
    engine::Vector3 from{};
    if (auto* canvas = FlightStart::GameCanvas()) from = canvas->GetTransform()->Position();
    for (const auto& item : rewardList)
        if (item.type() == kDigitalType) animator->FlyFromUi(from, item, nullptr);
}
