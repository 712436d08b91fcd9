#pragma once
// One entry of the animal lists (cards of the hub, the merge panel and the draw results): the
// animal it shows, the card's index in its list and the card's marks.
#include <cstdint>
#include <functional>
#include <memory>

namespace Core::Model::Animal {
struct AnimalData;
}

struct AnimalListItemData {
    std::shared_ptr<Core::Model::Animal::AnimalData> animal;
    int32_t index = 0;
    bool IsSelected = false;
    bool IsDimmed = false;
    bool IsDeployed = false;  // works in an element of the land
    bool ShowRedDot = false;
    std::function<void(AnimalListItemData&)> OnClick;
};
