/*
 * Finds a fixed box by scanning the loaded table from the back, so of two entries sharing an id
 * the later one wins.
 */
#include "game/items/BoxConfigs.h"

#include "game/app/ConfigTables.h"
#include "game/app/GameData.h"
#include "model/Resource.h"

const ::Core::Model::WorldV2::Resource::BoxOneInfo* BoxConfigs::FindFixBox(int32_t itemKey) {
    const auto box = GameData::Config().box();
    if (!box) return nullptr;
    for (auto it = box->fixBoxes.rbegin(); it != box->fixBoxes.rend(); ++it)
        if (*it && (*it)->id == itemKey) return it->get();
    return nullptr;
}
