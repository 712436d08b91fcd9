#pragma once
// A tip bubble listing a treasure box's rewards: one reward view each, four to a line at most.
#include <memory>
#include <string>
#include <vector>

#include "game/kit/TipsBubbleBase.h"
#include "proto/public/public.pb.h"

namespace engine::ui {
class GridLayoutGroup;
}
class RewardDisplayItem;
template <class T>
class ViewInstanceList;

class TreasureBoxBubbleContext : public TipsBubbleContext {
public:
    std::vector<public_::Item> rewards;
};

class TreasureBoxPreviewBubble : public TipsBubbleBase {
public:
    static constexpr int kMaxPerLine = 4;

    engine::Ref<engine::ui::RectTransform> rewardsRectTransform;
    engine::Ref<engine::ui::GridLayoutGroup> gridLayoutGroup;
    std::string rewardItemPrefab = "RewardDisplayItem";  // a built item when not registered

    TreasureBoxPreviewBubble();
    ~TreasureBoxPreviewBubble() override;

    // Shows a TreasureBoxBubbleContext's rewards; any other context closes the bubble.
    void Show(const TipsBubbleContext& context) override;
    // The reward views in use, in reward order.
    std::vector<RewardDisplayItem*> RewardItems() const;

private:
    void SetLineCount(int count);
    std::unique_ptr<ViewInstanceList<RewardDisplayItem>> rewardItemPool_;
};
