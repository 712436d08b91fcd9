#pragma once
// Stocks that refill one unit per perRecoverTime from calRecoverTime on, up to maxCount.
#include <cstdint>

#include "model/Utils.h"

namespace Core::Model::Component::Utils::RecoverModelUtils {

// Units refilled by curTime, at most maxCount (the minimum is taken before narrowing, so a long
// gap cannot wrap); 0 when perRecoverTime is 0; negative before calRecoverTime.
int32_t RecoverCount(const IRecoverModel& model, int64_t curTime);

// Takes deductCount units (never fewer than 0, never more than refilled) by moving calRecoverTime:
// a full stock restarts refilling at curTime with the rest counted as refilled; otherwise the
// partial progress towards the next unit is kept.
void LocalDeduction(IRecoverModel& model, int64_t curTime, int32_t deductCount);

}  // namespace Core::Model::Component::Utils::RecoverModelUtils
