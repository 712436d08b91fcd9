/*
 * Builds the object tree of one reward view and passes state on to its two parts. Build makes the
 * root, the reward item and a claim bar, and wires the bar's lock, mask and mark itself. Show,
 * SetLocked and PlayClaimed only forward, so how a state looks is decided in the claim bar.
 */
#include "game/prosperity/ui/ProsperityMainReward.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/prosperity/ui/ClaimRewardFuncBar.h"
#include "game/kit/ui/RewardDisplayItem.h"

ProsperityMainReward* ProsperityMainReward::Build(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("ProsperityMainReward", parent);
    go->AddComponent<engine::ui::RectTransform>();
    auto* reward = go->AddComponent<ProsperityMainReward>();
    reward->rewardItem = RewardDisplayItem::Build(go->GetTransform());
    engine::GameObject* bar = engine::GameObject::Create("ClaimBar", go->GetTransform());
    bar->AddComponent<engine::ui::RectTransform>();
    reward->claimRewardFuncBar = bar->AddComponent<ClaimRewardFuncBar>();
    // Parts hang under the bar, not under the root, and have their RectTransform before the
    // CanvasGroup or Image is added.
    auto part = [bar](const char* name) {
        engine::GameObject* p = engine::GameObject::Create(name, bar->GetTransform());
        p->AddComponent<engine::ui::RectTransform>();
        return p;
    };
    reward->claimRewardFuncBar->lockGroup = engine::Ref(part("Lock")->AddComponent<engine::ui::CanvasGroup>());
    reward->claimRewardFuncBar->claimedMask = engine::Ref(part("ClaimedMask")->AddComponent<engine::ui::CanvasGroup>());
    reward->claimRewardFuncBar->claimedMark = engine::Ref(part("ClaimedMark")->AddComponent<engine::ui::Image>());
    return reward;
}

void ProsperityMainReward::Show(const public_::Item& item, ClaimState state) {
    // Either pointer is null in a view that was not made by Build; that half is skipped and the
    // other still updates.
    if (rewardItem) rewardItem->SetItem(item);
    if (claimRewardFuncBar) claimRewardFuncBar->SetClaimState(state);
}

void ProsperityMainReward::SetLocked(bool locked) {
    if (claimRewardFuncBar) claimRewardFuncBar->SetLocked(locked);
}

void ProsperityMainReward::PlayClaimed() {
    if (claimRewardFuncBar) claimRewardFuncBar->PlayClaimed();
}
