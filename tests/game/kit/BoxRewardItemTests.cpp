// The reward cell's count and its delayed multiplier badge, on the frame loop's manual clock.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/BoxRewardItem.h"

namespace {

// A cell wired by hand with its count text and badge. Time moves only through the player's ticks,
// so a delay can be checked just before and just after its end.
class BoxRewardItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        auto* root = engine::GameObject::Create("Cell");
        cell = root->AddComponent<BoxRewardItem>();
        cell->rewardNumText = engine::GameObject::Create("Num", root->GetTransform())->AddComponent<engine::ui::Text>();
        badge = engine::GameObject::Create("Multiple", root->GetTransform())->AddComponent<engine::ui::Text>();
        cell->multipleText = badge;
    }
    void TearDown() override {
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    // Turns seconds into a whole number of 0.01 s steps, rounded to the nearest: 0.45 gives 45.
    // Counting in whole steps keeps float error from adding one.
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
    BoxRewardItem* cell = nullptr;
    engine::ui::Text* badge = nullptr;
};

TEST_F(BoxRewardItemTest, CountThenDelayedBadge) {
    int taps = 0;
    // Adds 1 only if the callback is handed this very cell, so the check covers the argument as
    // well as the call. ShowBubbleTip is what fires it.
    cell->SetData(Coins(12), [&](BoxRewardItem* c) { taps += c == cell; });
    EXPECT_EQ(cell->rewardNumText->text, "12");
    EXPECT_FALSE(badge->GetGameObject()->ActiveSelf());
    cell->ShowBubbleTip();
    EXPECT_EQ(taps, 1);

    cell->ShowMultiple(Coins(36), 3, 0.5f);
    // The badge text is set at once, while the badge itself stays hidden until the delay is over.
    EXPECT_EQ(badge->text, "x3");
    Run(0.45f);
    EXPECT_FALSE(badge->GetGameObject()->ActiveSelf());
    // Now at 0.55 s, which is 0.05 s past the delay and inside the 0.2 s shrink from 2 to 1, so
    // the scale lies between them.
    Run(0.1f);
    EXPECT_TRUE(badge->GetGameObject()->ActiveSelf());
    const float mid = badge->GetTransform()->LocalScale().x;
    EXPECT_GT(mid, 1.0f);
    EXPECT_LT(mid, 2.0f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(badge->GetTransform()->LocalScale().x, 1.0f);
    EXPECT_EQ(cell->rewardNumText->text, "36");
}

TEST_F(BoxRewardItemTest, TheBadgeShrinksWithAnOutSine) {
    cell->SetData(Coins(1), nullptr);
    cell->ShowMultiple(Coins(2), 2, 0.0f);
    // Steps of 1 ms land on 0.1 s closely enough for the tolerance of 0.01, which tells the
    // expected 1.293 from 1.25.
    for (int i = 0; i < 100; ++i) player_->Tick(0.001f);  // half of the 0.2 s shrink
    // out-sine at half time: 2 - sin(pi / 4); the default out-quad would give 1.25, linear 1.5
    EXPECT_NEAR(badge->GetTransform()->LocalScale().x, 2.0f - 0.70711f, 0.01f);
}

TEST_F(BoxRewardItemTest, SecondBadgeCancelsTheFirst) {
    cell->SetData(Coins(1), nullptr);
    cell->ShowMultiple(Coins(2), 2, 0.5f);
    Run(0.3f);
    cell->ShowMultiple(Coins(5), 5, 0.5f);
    // At 0.6 s the first badge, due at 0.5 s, would be up. The second was asked for at 0.3 s and
    // is due at 0.8 s.
    Run(0.3f);  // the first would have shown by now
    EXPECT_FALSE(badge->GetGameObject()->ActiveSelf());
    EXPECT_EQ(badge->text, "x5");
    Run(0.5f);
    EXPECT_TRUE(badge->GetGameObject()->ActiveSelf());
}

}  // namespace
