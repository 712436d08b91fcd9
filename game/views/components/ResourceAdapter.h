#pragma once
// The cells of a reward grid: each shows one item (its icon and count) and its rarity frame.
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "proto/public/public.pb.h"
#include "ui/lists/GridAdapterBase.h"

class RewardDisplayItem;
class ResCardRarity;

struct ResourceCellData {
    public_::Item Item;
};

class ResourceAdapter : public GridAdapterBase<ResourceCellData> {};

class ResourceAdapterItem : public engine::Behaviour, public IGridViewItem<ResourceCellData> {
public:
    engine::Ref<RewardDisplayItem> displayItem;
    engine::Ref<ResCardRarity> displayRarity;
    std::optional<ResourceCellData> Data;

    void Setup(ResourceCellData data, int itemIndex) override;
};
