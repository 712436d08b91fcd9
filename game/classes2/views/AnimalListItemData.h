#pragma once
// One entry of the animal lists (cards of the hub, the merge panel and the draw results): the
// animal it shows and the card's index in its list.
#include <cstdint>
#include <memory>

namespace Core::Model::Animal {
struct AnimalData;
}

struct AnimalListItemData {
    std::shared_ptr<Core::Model::Animal::AnimalData> animal;
    int32_t index = 0;
};
