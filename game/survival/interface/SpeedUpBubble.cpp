/*
 * Passes a price to the bubble's cost item, item before count.
 */
#include "game/survival/interface/SpeedUpBubble.h"

#include "game/survival/interface/TopInfoItem.h"

void SpeedUpBubble::SetCost(int32_t itemKey, int64_t count) {
    if (!costInfoItem) return;
    costInfoItem->SetItem(itemKey);
    costInfoItem->SetCount(count);
}
