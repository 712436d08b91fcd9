/*
 * Writes the crafting road's starting state straight into a user record: an open workshop on a
 * land with enough capacity, and a few animals. Both functions can run again without counting or
 * adding anything twice, and return false before any change when a part they need is missing.
 * Observable values are set without events, so their listeners are not told.
 */
#include "sandbox/game/CraftingSeeds.h"

#include <algorithm>
#include <memory>

#include "model/Animal.h"
#include "model/Element.h"
#include "model/Land.h"
#include "model/UserData.h"

namespace sandbox::CraftingSeeds {

bool OpenWorkshop(::Core::Model::Base::UserData& user) {
    if (!user.landPool) return false;
    const auto* land = user.landPool->detailMap.Find(kLandId);
    if (!land || !*land) return false;
    const auto* tile = (*land)->tileMap.Find(kWorkshopTile);
    if (!tile || !*tile) return false;
    // An opened tile counts towards the land's progress, as the server counts each unlock.
    if ((*tile)->state != 1) {
        (*tile)->state = 1;
        (*land)->pgCnt.SetValueWithoutEvent((*land)->pgCnt.Value() + 1);
    }
    // Only ever raised: a capacity of 0 becomes 200, one of 500 stays.
    if ((*land)->maxCapacity.Value() < kMainHomeCapacity) (*land)->maxCapacity.SetValueWithoutEvent(kMainHomeCapacity);
    if (const auto* e = (*land)->elementMap.Find(kWorkshop); e && *e && (*e)->levelStage && (*e)->levelStage->lv.Value() < 1)
        (*e)->levelStage->lv.SetValueWithoutEvent(1);
    return true;
}

bool GiveAnimals(::Core::Model::Base::UserData& user) {
    namespace A = ::Core::Model::Animal;
    if (!user.animal) return false;
    A::AnimalDataBundle& bundle = *user.animal;
    // Ends as the highest id in use, so the counter does not fall behind the seeded ids: 50
    // becomes 103, 500 stays 500. Ids that are already owned count too.
    int32_t top = bundle.uniqueIncId.Value();
    for (const SeededAnimal& s : kAnimals) {
        top = std::max(top, s.id);
        if (bundle.animalMap.ContainsKey(s.id)) continue;
        auto a = std::make_shared<A::AnimalData>();
        a->id = s.id;
        a->modelId = s.modelId;
        a->star = s.star;
        a->careerType = s.careerType;
        a->careerStatMap.SetItem(0, s.planting);
        a->careerStatMap.SetItem(3, s.mining);
        a->careerNextStatMap.SetItem(0, s.nextPlanting);
        a->careerNextStatMap.SetItem(3, s.nextMining);
        a->power.SetValueWithoutEvent(s.power);
        bundle.animalMap.SetItem(s.id, std::move(a));
        if (!bundle.viewAnimal.ContainsKey(s.modelId)) {
            auto view = std::make_shared<A::ViewAnimal>();
            view->modelId = s.modelId;
            view->careerType = s.careerType;
            bundle.viewAnimal.SetItem(s.modelId, std::move(view));
        }
        // Two of the seeded animals share model 802, so the second finds the entry made for the
        // first. The best star only grows.
        const auto* known = bundle.animalModel.Find(s.modelId);
        if (!known || !*known) {
            auto entry = std::make_shared<A::AnimalCompendium>();
            entry->modelId = s.modelId;
            bundle.animalModel.SetItem(s.modelId, std::move(entry));
            // Looked up again because the earlier result does not point to the new entry.
            known = bundle.animalModel.Find(s.modelId);
        }
        (*known)->maxStar = std::max((*known)->maxStar, s.star);
    }
    bundle.uniqueIncId.SetValueWithoutEvent(top);
    return true;
}

}  // namespace sandbox::CraftingSeeds
