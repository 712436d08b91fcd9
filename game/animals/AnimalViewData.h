#pragma once
// The records the animal list, the animal detail, the draw results and the new-animal tip exchange:
// their dialog contexts, the detail pager's state and the item rows of the rate grid.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "proto/public/public.pb.h"
#include "ui/dialogs/Dialog.h"

namespace engine {
class Transform;
}

class AnimalListContext : public DialogContext {};
class AnimalUpgradeContext : public DialogContext {};

// An animal of the list the detail steps through, and its position there (the animal grid's item).
struct AnimalListItemVm {
    int32_t AnimalId = 0;
    int32_t Index = 0;
};

class AnimalDetailContext : public DialogContext {
public:
    int32_t Index = 0;  // of the shown animal in Entries; the left and right buttons step through them
    int32_t AnimalId = 0;
    std::vector<AnimalListItemVm> Entries;
};

class NewAnimalTipContext : public DialogContext {
public:
    std::vector<public_::Item> Items;
    engine::Ref<engine::Transform> FlyTarget;  // the new animals fly to it
};

// The animal the detail shows.
struct AnimalDetailCursor {
    int32_t AnimalId = 0;
};

// A cell of a draw's rate grid: a prize, or none for an empty cell.
struct GachaRateItemData {
    std::optional<public_::Item> Item;
};
