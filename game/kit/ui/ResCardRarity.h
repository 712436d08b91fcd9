#pragma once
// A card's rarity frame: the sprite of the rarity from its list, none past the list.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

class ResCardRarity : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> image;                     // own image when empty
    std::vector<std::shared_ptr<engine::ui::Sprite>> sprites;  // by rarity
    std::vector<std::string> spriteNames;                      // by rarity, when no sprites are set

    void SetRarity(int32_t rarity) {
        rarity_ = rarity;
        if (sprites.empty())
            for (const auto& name : spriteNames) {
                sprites.push_back(std::make_shared<engine::ui::Sprite>());
                sprites.back()->name = name;
            }
        engine::ui::Image* target = image.Get();
        if (!target) target = GetGameObject()->GetComponent<engine::ui::Image>();
        if (!target) return;
        target->sprite = rarity >= 0 && size_t(rarity) < sprites.size() ? sprites[size_t(rarity)] : nullptr;
    }
    int32_t Rarity() const { return rarity_; }

private:
    int32_t rarity_ = 0;
};
