/*
 * Fills a reward cell's animal badge from the reward alone: the item's rarity picks the background
 * and the animal's career number completes the icon's name. For any other reward type just the
 * background object is switched off.
 */
#include "game/animals/ui/AnimalProfessionWidget.h"

#include <string>

#include "engine/ui/Graphic.h"
#include "game/items/ItemAssets.h"
#include "game/animals/AnimalQuery.h"
#include "proto/public/public.pb.h"
#include "protocol/model/ItemKey.h"

void AnimalProfessionWidget::Apply(RewardDisplayItem&, const public_::Item& reward) {
    auto* back = bg.Get();
    auto* icon = animalProfession.Get();
    if (!back || !icon) return;
    if (reward.type() != kAnimalType) {
        back->GetGameObject()->SetActive(false);
        return;
    }
    const int32_t rarity = ItemAssets::Rarity(protocol::ItemKeyOf(reward));
    // A rarity outside the list clears the picture: with 4 sprites, rarity 3 takes the last and 4
    // gives null.
    back->sprite = rarity >= 0 && size_t(rarity) < profBgSprites.size() ? profBgSprites[size_t(rarity)] : nullptr;
    back->GetGameObject()->SetActive(true);
    icon->sprite = std::make_shared<engine::ui::Sprite>();
    icon->sprite->name = "Icon_Careers_Small_" + std::to_string(AnimalQuery::GetModelCareerType(reward.id()));
}

void AnimalProfessionWidget::SetColor(const engine::Color& color) {
    if (auto* back = bg.Get()) back->color = color;
    if (auto* icon = animalProfession.Get()) icon->color = color;
}
