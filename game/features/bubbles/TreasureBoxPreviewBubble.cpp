/*
 * Fills a bubble with reward views that are kept and reused between showings, then sets the grid
 * and rebuilds the layout before the base class shows the bubble.
 */
#include "game/features/bubbles/TreasureBoxPreviewBubble.h"

#include "engine/core/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/views/components/RewardDisplayItem.h"

void TreasureBoxPreviewBubble::Show(const TipsBubbleContext& context) {
    const auto* box = dynamic_cast<const TreasureBoxBubbleContext*>(&context);
    auto* parent = rewardsRectTransform.Get();
    if (!box || !parent) {
        OnClose();
        return;
    }
    const size_t n = box->rewards.size();
    while (rewardItems_.size() < n) rewardItems_.push_back(RewardDisplayItem::Build(parent->GetTransform(), "Reward"));
    // After five rewards, a showing with three reuses the first three views and switches the other
    // two off.
    for (size_t i = 0; i < rewardItems_.size(); ++i) {
        rewardItems_[i]->GetGameObject()->SetActive(i < n);
        if (i < n) rewardItems_[i]->SetItem(box->rewards[i]);
    }
    SetLineCount(static_cast<int>(n));
    TipsBubbleBase::Show(context);
}

void TreasureBoxPreviewBubble::SetLineCount(int count) {
    // Four rewards give a constraint of 1, five give 2; larger counts stay at 2.
    if (auto* grid = gridLayoutGroup.Get()) grid->constraintCount = count <= kMaxPerLine ? 1 : 2;
    if (auto* parent = rewardsRectTransform.Get()) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
}
