// Reward flights and drops on the manual clock: icon counts, the completion once, the exact-count
// bound, and drops without a model.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "game/items/RewardAnimator.h"
#include "protocol/model/ItemKey.h"

namespace {

// Runs the animator on a manual clock, so flights advance only when a test calls Run and the
// moments between start and arrival can be checked exactly.
class RewardAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        animator = engine::GameObject::Create("RewardAnimator")->AddComponent<RewardAnimator>();
    }
    void TearDown() override {
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    // Moves time on in frames of 0.01 s. The added 0.5 rounds to the nearest frame, as a float
    // product just below a whole number would otherwise lose one: 1.25 s gives 125 frames.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) player_->Tick(0.01f);
    }
    static public_::Item Coins(int64_t n) {
        public_::Item item;
        item.set_id(1);
        item.set_type(1);
        item.set_count(n);
        return item;
    }

    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
    RewardAnimator* animator = nullptr;
};

// The icon count is the rounded square root, held between 1 and 15: 6 gives 2.45 and so 2, 7 gives
// 2.65 and so 3, 211 gives 14.53 and so 15. Zero and negative counts still give one icon.
TEST(RewardIconCount, SquareRootClamped) {
    const std::pair<int64_t, int32_t> cases[] = {{-5, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 2}, {6, 2}, {7, 3},
                                                 {12, 3}, {40, 6}, {100, 10}, {211, 15}, {1000000, 15}};
    for (const auto& [count, icons] : cases) EXPECT_EQ(RewardAnimator::IconCountOf(count), icons) << count;
    EXPECT_EQ(RewardAnimator::ClampIconCount(40), 15);
    EXPECT_EQ(RewardAnimator::ClampIconCount(0), 1);
}

TEST_F(RewardAnimatorTest, FlightsAndTheirCompletion) {
    const std::pair<int64_t, int32_t> cases[] = {{1, 1}, {100, 10}, {1000000, 15}};
    for (const auto& [count, icons] : cases) {
        int done = 0;
        animator->FlyFromUi({100, 100, 0}, Coins(count), [&] { ++done; });
        EXPECT_EQ(animator->FlyingIcons(), icons) << count;
        Run(0.5f);
        EXPECT_EQ(done, 0);
        // Running well past the arrival also shows that the completion is not called once per
        // icon.
        Run(2.0f);
        EXPECT_EQ(done, 1) << count;
        EXPECT_EQ(animator->FlyingIcons(), 0);
    }
}

TEST_F(RewardAnimatorTest, ExactFlightsAreBounded) {
    // An exact flight has one icon per coin: 4 here, where the square root would give 2. The
    // completion may be null.
    animator->FlyFromWorld({}, Coins(4), true, nullptr);
    EXPECT_EQ(animator->FlyingIcons(), 4);
    // Lets the four icons arrive first, so the next count is of the second flight alone.
    Run(3.0f);
    int done = 0;
    animator->FlyFromWorld({}, Coins(1000000), true, [&] { ++done; });
    EXPECT_EQ(animator->FlyingIcons(), RewardAnimator::MaxExactIcons);
    Run(6.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(RewardAnimatorTest, DropsLandOnceWithOrWithoutModels) {
    int landed = 0, arrived = 0;
    RewardFlyRequest none;
    none.Item = Coins(40);
    none.OnAllLanded = [&] { ++landed; };
    animator->DropRewards(none);
    EXPECT_EQ(landed, 1);  // no model for the key: told at once

    // Registered only now, so that the drop above found no model for the coins' key.
    engine::Template::Register("CollectItem3d/101", [](engine::GameObject&) {});
    RewardFlyRequest drop;
    drop.Item = Coins(40);
    drop.OnAllLanded = [&] { ++landed; };
    drop.OnEachArrived = [&] { ++arrived; };
    animator->DropRewards(drop);
    // Six models have five gaps of 0.05 s between them; with one second more that is 1.25 s, when
    // the landing must not yet be told. The 1 is still from the first drop.
    Run(0.05f * 5 + 1.0f);
    EXPECT_EQ(landed, 1);
    Run(0.2f);
    EXPECT_EQ(landed, 2);
    Run(2.0f);
    EXPECT_EQ(arrived, 6);  // sqrt(40) rounds to 6
}

TEST_F(RewardAnimatorTest, PaidIconsFlyToTheTargetAndTheFirstArrivalDrops) {
    public_::Item seeds;
    seeds.set_id(7);
    seeds.set_type(1);
    seeds.set_count(9);  // 3 models
    int models = 0;
    // The callback counts each model made from the template, which shows when the drop starts and
    // how often.
    engine::Template::Register(RewardAnimator::kModelTemplatePrefix + std::to_string(protocol::ItemKeyOf(seeds)),
                               [&models](engine::GameObject&) { ++models; });
    auto* target = engine::GameObject::Create("Machine")->GetTransform();
    int done = 0;
    animator->FlyToTargetThenDrop(target, Coins(100), seeds, [&] {
        ++done;
        EXPECT_EQ(models, 3);  // the drop is started before the completion
    });
    Run(0.05f);
    EXPECT_EQ(animator->FlyingIcons(), 1);  // the rest follow 0.1 s apart
    Run(0.8f);  // the first icon has arrived, the later ones are still on their way
    // The first icon's arrival alone completes the call and starts the drop, while others of the
    // ten are still in the air.
    EXPECT_EQ(done, 1);
    EXPECT_GT(animator->FlyingIcons(), 0);
    Run(3.0f);
    EXPECT_EQ(done, 1);
    // Still three: the later arrivals neither drop again nor repeat the completion.
    EXPECT_EQ(models, 3);
    EXPECT_EQ(animator->FlyingIcons(), 0);
}

}  // namespace
