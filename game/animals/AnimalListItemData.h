#pragma once
// One entry of the animal lists (cards of the hub, the merge panel, the arena line-up, the element
// slot operation and mail rewards): the animal it shows and the card's marks. With a guide type
// the card is a guide click target of that guide and step.
#include <cstdint>
#include <functional>
#include <memory>

namespace Core::Model::Animal {
struct AnimalData;
}
enum class GuideType : int32_t;

struct AnimalListItemData {
    std::shared_ptr<Core::Model::Animal::AnimalData> Animal;
    bool Selected = false;
    bool Dimmed = false;    // cannot be chosen: the dark mask and colours
    bool Deployed = false;  // works in an element of the land
    bool CanUpgrade = false;
    bool RedDot = false;
    ::GuideType GuideType{};  // 0: no guide target
    int32_t GuideStep = 0;
    std::function<void(AnimalListItemData&)> OnClick;
};
