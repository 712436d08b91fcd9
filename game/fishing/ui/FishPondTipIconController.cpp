/*
 * Shows the bubble for a player who is inside while the pond's swimming list has fish; the count
 * is read at each call, so a later change shows at the next one.
 */
#include "game/fishing/ui/FishPondTipIconController.h"

#include "game/fishing/ui/CropFishPondEntity.h"
#include "game/kit/ui/BubbleTipDisplay.h"

void FishPondTipIconController::SetIconVisible(bool inside) {
    if (!bubbleTipDisplay) return;
    if (inside && HasFish()) bubbleTipDisplay->Show();
    else bubbleTipDisplay->Hide();
}

bool FishPondTipIconController::HasFish() const { return fishPond && fishPond->FishCount() > 0; }
