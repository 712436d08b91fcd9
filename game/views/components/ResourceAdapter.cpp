/*
 * Fills one reward cell, keeping the cell's data first and drawing the item and its rarity frame
 * from that kept copy.
 */
#include "game/views/components/ResourceAdapter.h"

#include "game/classes1/items/ItemAssets.h"
#include "game/classes3/ItemKeys.h"
#include "game/views/animals/ResCardRarity.h"
#include "game/views/components/RewardDisplayItem.h"

void ResourceAdapterItem::Setup(ResourceCellData data, int) {
    Data = std::move(data);
    if (auto* item = displayItem.Get()) item->Show(Data->Item);
    // KeyOf turns the item into its key, by which the rarity is looked up.
    if (auto* rarity = displayRarity.Get()) rarity->SetRarity(ItemAssets::Rarity(ItemKeys::KeyOf(Data->Item)));
}
