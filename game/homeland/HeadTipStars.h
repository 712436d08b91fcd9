#pragma once
// The star row in an animal's head bubble: the player's animal's star count; an animal the player
// does not own leaves the row as it is.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class ResStars;

namespace CoreGamePlay::Peripheral::View::HomeMainUI::HeadBubble::Scripts {

class HeadTipStars : public engine::Behaviour {
public:
    engine::Ref<ResStars> starDisplay;
    void SetAnimal(int32_t animalId);
};

}  // namespace CoreGamePlay::Peripheral::View::HomeMainUI::HeadBubble::Scripts
