#pragma once
// The reward grid: one cell per reward item, drawn by the reward display item with the rarity
// frame of the item's model.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "proto/public/public.pb.h"
#include "ui/lists/GridAdapterBase.h"

class RewardDisplayItem;
class ResCardRarity;

struct ResourceCellData {
    public_::Item Item;
};

class ResourceAdapterItem : public engine::Behaviour, public IGridViewItem<ResourceCellData> {
public:
    engine::Ref<RewardDisplayItem> displayItem;
    engine::Ref<ResCardRarity> displayRarity;
    ResourceCellData Data;

    void Setup(ResourceCellData data, int itemIndex) override;
};

class ResourceAdapter : public GridAdapterBase<ResourceCellData> {};
