#pragma once
// A tappable bubble that shows one price: an item icon and its count.
#include <cstdint>

#include "game/survival/ui/PointBubbleBase.h"

class TopInfoItem;

class SpeedUpBubble : public PointBubbleBase {
public:
    TopInfoItem* costInfoItem = nullptr;

    // The item's icon, then the count in short numbers; nothing without a cost item.
    void SetCost(int32_t itemKey, int64_t count);
};
