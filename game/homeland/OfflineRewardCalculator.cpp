/*
 * Computes what a producer has earned since its stored calculation time, without changing it;
 * Reset then writes the new start. Callers take the total and leftover from Compute before Reset
 * clears the stored earnings.
 */
#include "game/homeland/OfflineRewardCalculator.h"

#include <algorithm>
#include <cmath>

#include "foundation/kit/TimeKit.h"
#include "model/Element.h"

OfflineRewardResult OfflineRewardCalculator::Compute(const ::Core::Model::OfflineReward::IOfflineReward& reward,
                                                     int64_t capacity, int64_t unitSeconds) {
    const int64_t now = TimeKit::GetServerTime();
    const int64_t stored = reward.StoredEarn().Value();
    const float revenue = reward.Revenue().Value();
    OfflineRewardResult r;
    r.elapsed = std::max<int64_t>(0, now - reward.CalTime().Value());
    int64_t earned = 0;
    if (unitSeconds > 0 && revenue > 0) {
        const double e = std::floor(static_cast<double>(revenue) * static_cast<double>(r.elapsed) /
                                    static_cast<double>(unitSeconds));
        earned = std::isfinite(e) ? static_cast<int64_t>(std::min(e, 9.0e18)) : 0;
    }
    // A stored amount above capacity gives no room, but it is not reduced.
    const int64_t room = std::max<int64_t>(0, capacity - stored);
    if (earned > room) {
        earned = room;
        r.leftover = 0;
    } else if (revenue > 0 && unitSeconds > 0) {
        // With revenue 3 per 60 seconds and 110 elapsed, 5 are earned, which took 5 * 60 / 3 = 100
        // seconds, leaving 10. Rounding in float can overshoot, hence the clamp at zero.
        const float spent = static_cast<float>(earned) * static_cast<float>(unitSeconds) / revenue;
        r.leftover = static_cast<int64_t>(std::trunc(static_cast<float>(r.elapsed) - spent));
        if (r.leftover < 0) r.leftover = 0;
    } else {
        r.leftover = unitSeconds > 0 ? 0 : r.elapsed;
    }
    r.total = stored + earned;
    return r;
}

void OfflineRewardCalculator::Reset(::Core::Model::OfflineReward::IOfflineReward& reward, int64_t leftoverSeconds) {
    reward.CalTime().SetValue(TimeKit::GetServerTime() - leftoverSeconds);
    reward.StoredEarn().SetValue(0);
}
