#pragma once
// Add-on of a reward display item for animal rewards: a rarity background and the animal's
// career icon.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/kit/ui/RewardDisplayItem.h"

namespace engine::ui {
class Image;
struct Sprite;
}  // namespace engine::ui

class AnimalProfessionWidget : public engine::Behaviour, public IRewardDisplayWidget {
public:
    static constexpr int32_t kAnimalType = 2;
    engine::Ref<engine::ui::Image> bg;
    // Background pictures by rarity.
    std::vector<std::shared_ptr<engine::ui::Sprite>> profBgSprites;
    engine::Ref<engine::ui::Image> animalProfession;

    void Apply(RewardDisplayItem& item, const public_::Item& reward) override;
    // Tints the background and the career icon.
    void SetColor(const engine::Color& color);
};
