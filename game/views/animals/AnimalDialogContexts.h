#pragma once
// The contexts with which the animal hub opens the new-animal tip and an animal's details.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "game/views/animals/AnimalListDialog.h"
#include "proto/public/public.pb.h"
#include "ui/dialogs/Dialog.h"

namespace engine {
class Transform;
}

struct NewAnimalTipContext : DialogContext {
    std::vector<public_::Item> Rewards;  // the animals that joined the draw pool
    engine::Ref<engine::Transform> FlyTarget;
};

struct AnimalDetailContext : DialogContext {
    int32_t Index = 0;  // of the shown animal in List
    int32_t AnimalId = 0;
    std::vector<AnimalListItemVm> List;
};
