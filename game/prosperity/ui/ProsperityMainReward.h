#pragma once
// One reward of a prosperity road cell: the reward, a lock while its range is locked and the
// claimed stamp (shown at once for a claimed range, played after a claim).
#include "engine/core/GameObject.h"
#include "game/prosperity/ProsperityRoadData.h"
#include "proto/public/public.pb.h"

class RewardDisplayItem;
class ClaimRewardFuncBar;

class ProsperityMainReward : public engine::Behaviour {
public:
    // The reward view and its claim bar under `parent`.
    static ProsperityMainReward* Build(engine::Transform* parent);

    RewardDisplayItem* rewardItem = nullptr;
    ClaimRewardFuncBar* claimRewardFuncBar = nullptr;
    bool IsClaimedShown = false;

    void Show(const public_::Item& item, ClaimState state);
    void SetLocked(bool locked);
    void PlayClaimed();
};
