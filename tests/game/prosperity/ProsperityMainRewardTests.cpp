// A prosperity road cell's reward: the stamp at once for a claimed range and not otherwise (also
// when a view is shown again for another state), the lock, the stamp played over 0.3 s.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/prosperity/ui/ProsperityMainReward.h"
#include "game/prosperity/ui/ClaimRewardFuncBar.h"
#include "game/kit/ui/RewardDisplayItem.h"

namespace {

// Takes one reward view, built without a parent, through Show, SetLocked and PlayClaimed, and
// reads the stamp back from the claim bar's mask alpha and mark fill. The Player runs on a manual
// clock, so an animation moves only when a test ticks it.
class ProsperityMainRewardTest : public ::testing::Test {
protected:
    void SetUp() override {
        frames = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        reward = ProsperityMainReward::Build(nullptr);
        item.set_id(1);
        item.set_type(1);
        item.set_count(250);
    }
    float Mask() const { return reward->claimRewardFuncBar->claimedMask->alpha; }
    float Mark() const { return reward->claimRewardFuncBar->claimedMark->fillAmount; }
    std::unique_ptr<engine::Player> frames;
    ProsperityMainReward* reward = nullptr;
    public_::Item item;
};

TEST_F(ProsperityMainRewardTest, TheStampFollowsTheStateItIsShownWith) {
    // Claimed comes first and last: the same view has to drop the stamp for the states between and
    // then get it back.
    const struct {
        ClaimState state;
        float stamp;
    } cases[] = {{ClaimState::Claimed, 1}, {ClaimState::CanClaim, 0}, {ClaimState::Locked, 0}, {ClaimState::Claimed, 1}};
    for (const auto& c : cases) {
        reward->Show(item, c.state);
        EXPECT_EQ(reward->rewardItem->Key(), 101);
        EXPECT_FLOAT_EQ(Mask(), c.stamp) << int(c.state);
        EXPECT_FLOAT_EQ(Mark(), c.stamp) << int(c.state);
    }
    // The last Show was for a claimed range, yet the flag is still false: stamping through Show
    // does not set it.
    EXPECT_FALSE(reward->IsClaimedShown);
}

TEST_F(ProsperityMainRewardTest, TheLockAndThePlayedStamp) {
    reward->Show(item, ClaimState::Locked);
    reward->SetLocked(true);
    EXPECT_FLOAT_EQ(reward->claimRewardFuncBar->lockGroup->alpha, 1);
    reward->SetLocked(false);
    EXPECT_FLOAT_EQ(reward->claimRewardFuncBar->lockGroup->alpha, 0);
    reward->PlayClaimed();
    // Three ticks make 0.15 s, half of the 0.3 s play, so the mark must be partly filled.
    for (int i = 0; i < 3; ++i) frames->Tick(0.05f);
    EXPECT_GT(Mark(), 0);
    EXPECT_LT(Mark(), 1);
    // Six more ticks bring the time to 0.45 s, well past the end, so rounding in the summed steps
    // cannot matter.
    for (int i = 0; i < 6; ++i) frames->Tick(0.05f);
    EXPECT_FLOAT_EQ(Mask(), 1);
    EXPECT_FLOAT_EQ(Mark(), 1);
    // Shown again mid-play: the new state holds.
    reward->PlayClaimed();
    frames->Tick(0.05f);
    reward->Show(item, ClaimState::CanClaim);
    // 0.4 s is longer than a whole play. Had Show left the animation running, the mark would be
    // full again by now.
    for (int i = 0; i < 8; ++i) frames->Tick(0.05f);
    EXPECT_FLOAT_EQ(Mark(), 0);
}

}  // namespace
