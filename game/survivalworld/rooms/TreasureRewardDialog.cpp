/*
 * Holds the dialog open until its context is marked as having rewards, which AddRewards does even
 * for an empty list.
 */
#include "game/survivalworld/rooms/TreasureRewardDialog.h"

#include "engine/core/Template.h"

void TreasureRewardDialog::RegisterTemplate() {
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) { root.AddComponent<TreasureRewardDialog>(); });
}

void TreasureRewardDialog::AddRewards(const std::vector<public_::Item>& items) {
    if (!dialogContext) return;
    dialogContext->RewardsReady = true;
    dialogContext->Rewards.insert(dialogContext->Rewards.end(), items.begin(), items.end());
}

void TreasureRewardDialog::OnClickNext() {
    // Without a context there is nothing to wait for, so the tap closes.
    if (dialogContext && !dialogContext->RewardsReady) return;
    Close();
}
