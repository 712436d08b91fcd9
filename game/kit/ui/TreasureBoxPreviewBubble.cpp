/*
 * Fills a bubble with one view per reward and sets the grid to fit their number. Show checks the
 * context, takes views from a pool, fills them, rebuilds the layout and only then calls the base
 * Show. The pool is kept between shows, so views can be reused.
 */
#include "game/kit/ui/TreasureBoxPreviewBubble.h"

#include "engine/core/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/kit/ViewInstanceList.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/kit/ui/RewardDisplayTemplate.h"

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// ViewInstanceList type, which the header only declares.
TreasureBoxPreviewBubble::TreasureBoxPreviewBubble() = default;
TreasureBoxPreviewBubble::~TreasureBoxPreviewBubble() = default;

// Empty until the first successful Show creates the pool.
std::vector<RewardDisplayItem*> TreasureBoxPreviewBubble::RewardItems() const {
    return rewardItemPool_ ? rewardItemPool_->GetUsed() : std::vector<RewardDisplayItem*>{};
}

void TreasureBoxPreviewBubble::Show(const TipsBubbleContext& context) {
    const auto* box = dynamic_cast<const TreasureBoxBubbleContext*>(&context);
    auto* parent = rewardsRectTransform.Get();
    // A missing rewards container closes the bubble too, since the views would have no parent.
    if (!box || !parent) {
        OnClose();
        return;
    }
    const int n = static_cast<int>(box->rewards.size());
    if (!rewardItemPool_) {
        // Must come before Template::Get, which needs the template to exist. Changing
        // rewardItemPrefab after the pool is built has no effect.
        EnsureRewardDisplayTemplate(rewardItemPrefab);
        rewardItemPool_ = std::make_unique<ViewInstanceList<RewardDisplayItem>>(engine::Template::Get(rewardItemPrefab));
    }
    const std::vector<RewardDisplayItem*> views = rewardItemPool_->Prepare(n, parent->GetTransform());
    for (size_t i = 0; i < views.size(); ++i)
        if (views[i]) views[i]->SetItem(box->rewards[i]);
    SetLineCount(static_cast<int>(n));
    TipsBubbleBase::Show(context);
}

void TreasureBoxPreviewBubble::SetLineCount(int count) {
    // Four rewards give a constraint count of 1, five give 2.
    if (auto* grid = gridLayoutGroup.Get()) grid->constraintCount = count <= kMaxPerLine ? 1 : 2;
    if (auto* parent = rewardsRectTransform.Get()) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
}
