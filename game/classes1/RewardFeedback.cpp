/*
 * Works out how fast a reward count runs and plays the feedback for gained items.
 */
#include "game/classes1/RewardFeedback.h"

#include "game/homeland/elements/ViewFx.h"

namespace RewardFeedback {

// At ratio 0.5, 5000 left gives 500 and above it 2500; 1000 left gives 400 at either.
float CountingRate(int64_t remaining, float ratio) {
    if (remaining < 1001) return static_cast<float>(remaining) / 2.5f;
    return static_cast<float>(remaining) * (ratio <= 0.5f ? 0.1f : 0.5f);
}

void FlyRewards(const std::vector<public_::Item>& /*consumed*/, const std::vector<public_::Item>& gained, engine::GameObject* from) {
    if (gained.empty()) return;
    ViewFx::Haptic(10);
    ViewFx::PlaySound("warehouse", "player", 0.7f);
    for (size_t i = 0; i < gained.size(); ++i) ViewFx::PlayEffect("RewardFly", from);
}

}  // namespace RewardFeedback
