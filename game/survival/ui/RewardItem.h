#pragma once
// One cell of a reward list (the treasure box preview fills one per reward item).
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "proto/public/public.pb.h"

class RewardDisplayItem;

// Marks the view cells that a pool hands out and takes back.
class IPooledCell {
public:
    virtual ~IPooledCell() = default;
};

class RewardItem : public engine::Behaviour, public IPooledCell {
public:
    engine::Ref<RewardDisplayItem> rewardDisplayItem;

    // The item's icon, count and name.
    void Init(const public_::Item& item);
};
