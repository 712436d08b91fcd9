#pragma once
// The battle result's reward strip: after 0.5 s each reward pops in (from scale 0.1, out-back,
// with the chest sound), 0.3 s apart. Without rewards the sequence completes at once.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/tween/Tween.h"
#include "proto/public/public.pb.h"

class RewardDisplayItem;

class ArenaEndRewardPanel : public engine::Behaviour {
public:
    static constexpr const char* kRewardSound = "SFX_Chest_Open_Plain_1";
    static constexpr const char* kRewardTemplate = "Arena/EndRewardItem";

    engine::Template rewardTemplate;  // RewardDisplayItem
    engine::Ref<engine::Transform> scrollContent;

    // A RewardDisplayItem with its icon and count.
    static void RegisterRewardTemplate();
    engine::tween::SequencePtr PlayRewards(const std::vector<public_::Item>& items);
    const std::vector<engine::Ref<RewardDisplayItem>>& Items() const { return items_; }
    void OnDestroy() override;

private:
    void RevealReward(size_t index, size_t reward);
    engine::tween::SequencePtr sequence_;
    std::vector<public_::Item> rewards_;
    std::vector<engine::Ref<RewardDisplayItem>> items_;
};
