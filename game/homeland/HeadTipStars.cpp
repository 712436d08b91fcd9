/*
 * Looks the animal up in the user data and passes its star count to the display, doing nothing
 * when the map, the entry or the display is missing.
 */
#include "game/homeland/HeadTipStars.h"

#include "game/app/GameData.h"
#include "game/items/ui/ResStars.h"
#include "model/Animal.h"
#include "model/UserData.h"

namespace CoreGamePlay::Peripheral::View::HomeMainUI::HeadBubble::Scripts {

void HeadTipStars::SetAnimal(int32_t animalId) {
    const auto& animals = GameData::User().animal;
    const auto* animal = animals ? animals->animalMap.Find(animalId) : nullptr;
    if (!animal || !*animal || !starDisplay) return;
    starDisplay->SetStarCount((*animal)->star);
}

}  // namespace CoreGamePlay::Peripheral::View::HomeMainUI::HeadBubble::Scripts
