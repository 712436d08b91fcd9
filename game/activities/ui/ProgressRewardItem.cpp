/*
 * Turns an island's reward progress into one model per reward, and draws one model as a row of the
 * ladder. BuildModels reads the progress once and takes the row to mark from CurrentIndex; Bind
 * stores a model and redraws the row from it. A later tap reads that stored model too, so
 * OnCellClick shows the rewards of whatever was bound last.
 */
#include "game/activities/ui/ProgressRewardItem.h"

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemIcons.h"
#include "engine/core/Log.h"
#include "game/items/BoxConfigs.h"
#include "model/Resource.h"
#include "game/kit/ui/TreasureBoxPreviewBubble.h"
#include "game/activities/ActivityMgr.h"
#include "game/kit/ui/BubbleController.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "model/Item.h"
#include "model/Operations.h"
#include "protocol/model/ItemKey.h"

namespace {
void SetActive(engine::GameObject* go, bool active) {
    if (go && go->ActiveSelf() != active) go->SetActive(active);
}
constexpr int32_t kBoxItemType = 5;
// Packs type and id into one number: type 5 with id 12 gives 1205. Two items cannot share a key as
// long as types stay between 0 and 99.
int32_t KeyOf(const ::Core::Model::Component::Item::Item& item) { return item.type + 100 * item.id; }
}  // namespace

int32_t ProgressRewardItem::CurrentIndex(const ::Core::Model::WorldOperations::OperationsLandProgData& prog, int32_t progress) {
    const auto& rewards = prog.progressReward.AsVector();
    // The comparison is strict, so a target met exactly counts as reached: with targets 10, 30, 60
    // and progress 30 the result is 2. The scan stops at the first match and so relies on
    // ascending targets; null entries are skipped.
    for (size_t i = 0; i < rewards.size(); ++i)
        if (rewards[i] && rewards[i]->targetPg > progress) return static_cast<int32_t>(i);
    return -1;
}

std::vector<ProgressRewardData> ProgressRewardItem::BuildModels(const ::Core::Model::WorldOperations::OperationsLandProgData& prog) {
    const int32_t progress = prog.currentPg.Value();
    const int32_t current = CurrentIndex(prog, progress);
    const auto& rewards = prog.progressReward.AsVector();
    const int32_t count = static_cast<int32_t>(rewards.size());
    std::vector<ProgressRewardData> models;
    models.reserve(rewards.size());
    for (int32_t i = 0; i < count; ++i) {
        ProgressRewardData m;
        m.Index = i;
        m.CurrentProgress = progress;
        m.IsFirst = i == 0;
        m.IsLast = i == count - 1;
        // A current of -1 means no target is left above the progress, and the mark then stays on
        // the last row.
        m.IsCurrent = current < 0 ? i == count - 1 : i == current;
        m.Reward = rewards[static_cast<size_t>(i)];
        models.push_back(std::move(m));
    }
    return models;
}

void ProgressRewardItem::Bind(const ProgressRewardData& model) {
    model_ = model;
    SetActive(separatorTop.Get(), !model.IsLast);
    SetActive(separatorBottom.Get(), !model.IsFirst);
    // ShowReward goes first: it switches on the reward or the box root, and ShowState hides both
    // again for a claimed reward.
    ShowReward();
    ShowState();
    if (itemIndex) itemIndex->text = std::to_string(model.Index);
}

void ProgressRewardItem::ShowReward() {
    const ::Core::Model::WorldV2::Resource::BoxOneInfo* box = nullptr;
    const ::Core::Model::Component::Item::Item* first = nullptr;
    if (model_.Reward)
        for (const auto& item : model_.Reward->reward) {
            if (!item) continue;
            if (!first) first = item.get();
            // The search runs on past the first item, so a box anywhere in the reward is shown in
            // place of that item.
            if (!box) box = BoxConfigs::FindFixBox(KeyOf(*item));
        }
    SetActive(boxRoot.Get(), box != nullptr);
    SetActive(rewardRoot.Get(), box == nullptr);
    if (box) {
        if (boxImage) ItemIcons::SetIcon(boxImage.Get(), box->assetsModel, static_cast<int32_t>(IconStyle::normal));
    } else if (first && rewardItem) {
        rewardItem->SetItem(protocol::ItemFromKey(KeyOf(*first), first->count));
    }
}

void ProgressRewardItem::ShowState() {
    SetActive(nowRoot.Get(), model_.IsCurrent);
    const int32_t target = model_.Reward ? model_.Reward->targetPg : 0;
    // The current row stays open although its target is not reached: with targets 10, 30, 60 and
    // progress 15, row 1 is current and only row 2 is locked.
    const bool locked = !model_.IsCurrent && model_.CurrentProgress < target;
    SetActive(lockGo.Get(), locked);
    if (tileImg && tileSprites.size() >= 2) tileImg->sprite = tileSprites[locked ? 1 : 0];
    const bool done = model_.Reward && model_.Reward->claimState.Value() == kClaimed;
    SetActive(claimed.Get(), done);
    if (done) {
        SetActive(rewardRoot.Get(), false);
        SetActive(boxRoot.Get(), false);
    }
}

void ProgressRewardItem::OnCellClick() {
    auto* image = boxImage.Get();
    auto* bubbles = BubbleController::Instance();
    if (!image || !bubbles || !model_.Reward) return;
    std::vector<public_::Item> items;
    for (const auto& item : model_.Reward->reward)
        if (item) items.push_back(protocol::ItemFromKey(KeyOf(*item), item->count));
    TreasureBoxBubbleContext context;
    context.rewards = ActivityHandler::GetAllSingleItems(items);
    for (const public_::Item& item : context.rewards) {
        // An item that still has the box type after the expansion could not be opened, and one
        // such item cancels the whole bubble.
        if (item.type() == kBoxItemType) {
            engine::Log::Warning("progress reward: unknown box " + std::to_string(protocol::ItemKeyOf(item)));
            return;
        }
    }
    context.target = image->GetTransform();
    // Copied so that the callback carries the offset itself and not a pointer to this row.
    const engine::Vector2 diff = tipsDiff;
    context.onShow = [diff](TipsBubbleBase* bubble) { bubble->SetOffset(diff.x, diff.y); };
    bubbles->ShowTreasureBoxPreview(context);
}
