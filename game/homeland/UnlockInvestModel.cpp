/*
 * Looks up invested and required amounts by item key; a missing map, config or entry reads as 0,
 * not as an error.
 */
#include "game/homeland/UnlockInvestModel.h"

#include "data/observables/ObservableDictionary.h"
#include "model/Component.h"

int64_t UnlockInvestModel::Invested(int32_t key) const {
    const InvestedAmounts* map = InvestedMap();
    const int64_t* v = map ? map->Find(key) : nullptr;
    return v ? *v : 0;
}

int64_t UnlockInvestModel::Required(int32_t key) const {
    if (!unlockCfg) return 0;
    const int64_t* r = unlockCfg->requiredItems.Find(key);
    return r ? *r : 0;
}
