#pragma once
// Collect animation items: BaseCollectItem3d turns a flying 3D item to face the way the game
// camera faces (flattened to the ground); CollectItemLevel shows a resource's sprite, flies from
// where it was earned to its counter and plays the collect sound.
#include <cstdint>
#include <functional>
#include <memory>
#include "engine/core/GameObject.h"
#include "game/items/BaseCollectItem.h"
#include "game/items/BaseCollectItem3d.h"

class CollectItemLevel : public BaseCollectItem {
public:
    CollectItemLevel() { frameRate = 30.0f; }
    void SetItem(std::shared_ptr<CollectRequest> record);
    using BaseCollectItem::Fly;
    // The two integer arguments are ignored: the ease follows the direction of the flight.
    void Fly(PositionGetter start, PositionGetter end, int32_t ease, int32_t unused, std::function<void()> onComplete);
    // Key 101 plays "CoinCollect" at 0.5, every other key "ItemDropPlop" at 1.
    static void PlayCollectSound(int32_t resourceKey);
};
