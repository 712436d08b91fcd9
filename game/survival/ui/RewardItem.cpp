/*
 * Passes the reward item on to the display view, if there is one.
 */
#include "game/survival/ui/RewardItem.h"

#include "game/kit/ui/RewardDisplayItem.h"

void RewardItem::Init(const public_::Item& item) {
    if (auto* view = rewardDisplayItem.Get()) view->SetItem(item);
}
