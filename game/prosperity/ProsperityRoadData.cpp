/*
 * Works out the road's slider fill and each reward cell's claim state from the values passed in.
 */
#include "game/prosperity/ProsperityRoadData.h"

namespace {
int32_t ProgOf(const ProsperityBgNode& node) { return node.Reward ? node.Reward->prog : 0; }
}  // namespace

// With nodes at positions 0, 100 and 300 and prog 10, 20 and 40, value 30 lies halfway between the
// last two: position 200, fill 200 / 300 = 0.67. The checks before the loop keep k inside the list
// and total above zero.
float ProsperityBgData::ValueToFill(int32_t value) const {
    if (value <= 0 || Nodes.empty()) return 0;
    const double first = Nodes.front().Position;
    const double total = Nodes.back().Position - first;
    if (value >= ProgOf(Nodes.back())) return 1;
    if (value <= ProgOf(Nodes.front()) || total <= 0) return 0;
    size_t k = 1;
    while (k < Nodes.size() && ProgOf(Nodes[k]) < value) ++k;
    double y;
    if (ProgOf(Nodes[k]) == value) {
        while (k + 1 < Nodes.size() && ProgOf(Nodes[k + 1]) == value) ++k;
        y = Nodes[k].Position;
    } else {
        const ProsperityBgNode& a = Nodes[k - 1];
        const ProsperityBgNode& b = Nodes[k];
        const int32_t span = ProgOf(b) - ProgOf(a);
        const float fraction = span > 0 ? float(value - ProgOf(a)) / float(span) : 0.0f;
        y = a.Position + (b.Position - a.Position) * double(fraction);
    }
    return float((y - first) / total);
}

ClaimState ProsperityRoadData::CellState(int64_t claimedStage, int64_t progress,
                                         const std::vector<std::shared_ptr<::Core::Model::Activity::RangeReward>>& rewards,
                                         int32_t stage) {
    // Tested before the range check, so a claimed stage stays Claimed even without a reward entry.
    if (claimedStage >= stage) return ClaimState::Claimed;
    if (stage < 1 || size_t(stage) > rewards.size() || !rewards[size_t(stage) - 1]) return ClaimState::Locked;
    return progress >= rewards[size_t(stage) - 1]->prog ? ClaimState::CanClaim : ClaimState::Locked;
}
