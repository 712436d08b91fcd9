#pragma once
// The element look-ups of ElementDataExtensions (FindProfile, FindProductStage) inline, for the
// paths that run them on every operation: the harvest's take and the owner's storage.
#include <cstdint>

#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"

namespace element_lookups {

inline homeland_model::ElementInfoProfile* FindProfile(int32_t id) {
    const ::LandDetail* d = HomelandContext::LandDetail.get();
    const auto* found = d ? d->ElementProfiles.Find(id) : nullptr;
    return found ? found->get() : nullptr;
}

inline homeland_model::ProductStageData* FindProductStage(int32_t id) {
    const ::LandDetail* d = HomelandContext::LandDetail.get();
    if (!d || !d->LocalData || !d->LocalData->eleProduct) return nullptr;
    const auto* found = d->LocalData->eleProduct->productMap.Find(id);
    return found ? found->get() : nullptr;
}

}  // namespace element_lookups
