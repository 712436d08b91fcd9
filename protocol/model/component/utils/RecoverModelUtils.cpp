/*
 * Derives a stock from the time passed since one stored moment, so taking units moves that moment
 * instead of lowering a count.
 */
#include "protocol/model/component/utils/RecoverModelUtils.h"

#include <algorithm>

namespace Core::Model::Component::Utils::RecoverModelUtils {

int32_t RecoverCount(const IRecoverModel& model, int64_t curTime) {
    if (model.PerRecoverTime() == 0) return 0;
    const int64_t n = (curTime - model.CalRecoverTime()) / model.PerRecoverTime();
    return static_cast<int32_t>(std::min<int64_t>(n, model.MaxCount()));
}

void LocalDeduction(IRecoverModel& model, int64_t curTime, int32_t deductCount) {
    const int32_t count = RecoverCount(model, curTime);
    const int64_t taken = std::max<int64_t>(0, std::min<int64_t>(count, deductCount));
    // With 10 per unit and at most 5: full at 200, taking 2 stores 170; from 100 at 137, taking 2
    // stores 120.
    if (count == model.MaxCount())
        model.SetCalRecoverTime(curTime - model.PerRecoverTime() * (count - taken));
    else
        model.SetCalRecoverTime(model.CalRecoverTime() + model.PerRecoverTime() * taken);
}

}  // namespace Core::Model::Component::Utils::RecoverModelUtils
