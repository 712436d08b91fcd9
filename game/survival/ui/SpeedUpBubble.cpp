/*
 * Hands the price to the linked cost display in two calls, key before count.
 */
#include "game/survival/ui/SpeedUpBubble.h"

#include "game/survival/ui/TopInfoItem.h"

void SpeedUpBubble::SetCost(int32_t itemKey, int64_t count) {
    if (!costInfoItem) return;
    costInfoItem->SetItem(itemKey);
    costInfoItem->SetCount(count);
}
