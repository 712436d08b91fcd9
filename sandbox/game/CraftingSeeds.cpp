#include "sandbox/game/CraftingSeeds.h"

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
    (*tile)->state = 1;
    if ((*land)->maxCapacity.Value() < kMainHomeCapacity) (*land)->maxCapacity.SetValueWithoutEvent(kMainHomeCapacity);
    if (const auto* e = (*land)->elementMap.Find(kWorkshop); e && *e && (*e)->levelStage && (*e)->levelStage->lv.Value() < 1)
        (*e)->levelStage->lv.SetValueWithoutEvent(1);
    return true;
}

}  // namespace sandbox::CraftingSeeds
