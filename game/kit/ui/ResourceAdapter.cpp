/*
 * Fills a grid cell from its data: the display item gets the item, the frame gets the rarity
 * looked up by item key.
 */
#include "game/kit/ui/ResourceAdapter.h"

#include <utility>

#include "game/items/ItemAssets.h"
#include "game/kit/ui/ResCardRarity.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "protocol/model/ItemKey.h"

void ResourceAdapterItem::Setup(ResourceItemData data, int) {
    Data = std::move(data);
    if (auto* item = displayItem.Get()) item->Show(Data.Item);
    if (auto* rarity = displayRarity.Get()) rarity->SetRarity(ItemAssets::Rarity(protocol::ItemKeyOf(Data.Item)));
}
