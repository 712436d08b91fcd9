#pragma once
// A tip bubble listing a treasure box's rewards: one reward view each, four to a line at most.
#include <vector>

#include "game/features/bubbles/TipsBubbleBase.h"
#include "proto/public/public.pb.h"

namespace engine::ui {
class GridLayoutGroup;
}
class RewardDisplayItem;

class TreasureBoxBubbleContext : public TipsBubbleContext {
public:
    std::vector<public_::Item> rewards;
};

class TreasureBoxPreviewBubble : public TipsBubbleBase {
public:
    static constexpr int kMaxPerLine = 4;

    engine::Ref<engine::ui::RectTransform> rewardsRectTransform;
    engine::Ref<engine::ui::GridLayoutGroup> gridLayoutGroup;

    // Shows a TreasureBoxBubbleContext's rewards; any other context closes the bubble.
    void Show(const TipsBubbleContext& context) override;
    // The reward views made so far, the first ones shown.
    const std::vector<RewardDisplayItem*>& RewardItems() const { return rewardItems_; }

private:
    void SetLineCount(int count);
    std::vector<RewardDisplayItem*> rewardItems_;
};
