#pragma once
// Earnings of an idle producer since its last collection, bounded by its capacity.
#include <cstdint>

namespace Core::Model::OfflineReward {
class IOfflineReward;
}

struct OfflineRewardResult {
    int64_t total = 0;     // stored plus newly earned
    int64_t leftover = 0;  // seconds already spent on a unit not yet complete
    int64_t elapsed = 0;
};

class OfflineRewardCalculator {
public:
    // `unitSeconds` <= 0 earns nothing.
    static OfflineRewardResult Compute(const ::Core::Model::OfflineReward::IOfflineReward& reward, int64_t capacity,
                                       int64_t unitSeconds);
    // After a collection: the accrual restarts, keeping the part of a unit in progress.
    static void Reset(::Core::Model::OfflineReward::IOfflineReward& reward, int64_t leftoverSeconds);
};
