#pragma once
// The reward grid: one cell per reward item, drawn by the reward display item with the rarity
// frame of the item's model.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "proto/public/public.pb.h"
#include "ui/lists/GridAdapterBase.h"

class RewardDisplayItem;
class ResCardRarity;

// A cell of a resource grid: the item, drawn with its rarity.
struct ResourceItemData {
    public_::Item Item;
};

class ResourceAdapterItem : public engine::Behaviour, public IGridViewItem<ResourceItemData> {
public:
    engine::Ref<RewardDisplayItem> displayItem;
    engine::Ref<ResCardRarity> displayRarity;
    ResourceItemData Data;

    void Setup(ResourceItemData data, int itemIndex) override;
};

class ResourceAdapter : public GridAdapterBase<ResourceItemData> {};
