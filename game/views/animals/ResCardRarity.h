#pragma once
// A card's rarity frame: the sprite of the rarity from its list, none past the list.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

class ResCardRarity : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> image;                     // own image when empty
    std::vector<std::shared_ptr<engine::ui::Sprite>> sprites;  // by rarity

    void SetRarity(int32_t rarity) {
        rarity_ = rarity;
        engine::ui::Image* target = image.Get();
        if (!target) target = GetGameObject()->GetComponent<engine::ui::Image>();
        if (!target) return;
        target->sprite = rarity >= 0 && size_t(rarity) < sprites.size() ? sprites[size_t(rarity)] : nullptr;
    }
    int32_t Rarity() const { return rarity_; }

private:
    int32_t rarity_ = 0;
};
