#pragma once
// The player's data of one element, gathered from the land's tables: basic data (id, level
// stage), bag, slots and crafting queue; each part empty when the element has none.
#include <cstdint>
#include <memory>

#include "game/homeland/ModelAliases.h"

class LandDetail;

struct ElementDataProfile {
    std::shared_ptr<homeland_model::ElementData> basic;
    std::shared_ptr<::Core::Model::WorldV2::Element::ElementBagData> elementBag;
    std::shared_ptr<::Core::Model::WorldV2::Element::ElementSlotData> elementSlot;
    std::shared_ptr<homeland_model::ElementCraftingData> crafting;

    // The profile of `id` in `land` (empty parts when the land has no data of it).
    static ElementDataProfile From(const LandDetail& land, int32_t id);
};
