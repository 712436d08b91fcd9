// The views' small animations on the frame loop's manual clock: the pop-in's punches, the squash
// pop's three steps, a punch started again mid-way, the shake; each ends on the rest pose.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/kit/ViewFx.h"

namespace {

using engine::Vector3;

// Gives each test one object resting at (2, 3, 4) and a Player on a manual clock, so an animation
// moves on only as Run ticks it and the results do not depend on real time.
class ViewFxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the Player is made with a clock of its own, so that TearDown can put back
        // the clock that was there.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        go = engine::GameObject::Create("Thing");
        go->GetTransform()->SetLocalPosition(rest);
    }
    void TearDown() override {
        engine::DestroyImmediate(go);
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    void Run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest tick, so a float product just under a
        // whole number loses none: 0.25 s gives 25.5 and then 25 ticks.
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) player_->Tick(0.01f);
    }
    static bool Near(Vector3 a, Vector3 b, float eps = 1e-3f) {
        return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps && std::abs(a.z - b.z) < eps;
    }
    Vector3 Scale() const { return go->GetTransform()->LocalScale(); }
    Vector3 Position() const { return go->GetTransform()->LocalPosition(); }

    const Vector3 rest{2, 3, 4};
    engine::GameObject* go = nullptr;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

TEST_F(ViewFxTest, ThePopInShowsAfterItsDelayPunchesScaleAndHeightAndEndsAtRest) {
    int ended = 0;
    ViewFx::PopIn(go, 0.35f, 0.3f, [&] { ++ended; });
    EXPECT_FALSE(go->ActiveSelf());
    Run(0.25f);
    EXPECT_FALSE(go->ActiveSelf());
    Run(0.1f);
    ASSERT_TRUE(go->ActiveSelf());
    bool scaled = false, raised = false, flat = true;
    // Thirty ticks cover the 0.3 s given to PopIn. Two of the flags need one tick that shows
    // movement, while flat must hold on each tick.
    for (int i = 0; i < 30; ++i) {
        Run(0.01f);
        scaled |= std::abs(Scale().x - 1) > 0.01f;
        raised |= Position().y > rest.y + 0.05f;
        flat &= std::abs(Scale().z - 1) < 1e-4f && std::abs(Position().x - rest.x) < 1e-4f;
    }
    EXPECT_TRUE(scaled);
    EXPECT_TRUE(raised);
    EXPECT_TRUE(flat);  // (0.1, 0.1, 0) and straight up only
    Run(0.2f);
    EXPECT_TRUE(Near(Scale(), {1, 1, 1}));
    EXPECT_TRUE(Near(Position(), rest));
    EXPECT_EQ(ended, 1);
}

TEST_F(ViewFxTest, TheSquashPopGrowsFromNothingThroughItsThreeShapes) {
    int ended = 0;
    ViewFx::SquashPop(go, 0, [&] { ++ended; });
    Run(0.01f);
    ASSERT_TRUE(go->ActiveSelf());
    struct Case {
        float at;
        Vector3 scale;
    };
    float now = 0.01f;
    for (const Case& c : {Case{0.1f, {1.2f, 0.8f, 1.2f}}, Case{0.2f, {0.8f, 1.2f, 0.8f}}, Case{0.3f, {1, 1, 1}}}) {
        // For the second shape this is 0.2 - 0.105 + 0.005 = 0.1 s, ten ticks. The sample lands
        // near the moment of the shape, hence the wide tolerance of 0.06.
        Run(c.at - now + 0.005f);
        now = c.at + 0.005f;
        EXPECT_TRUE(Near(Scale(), c.scale, 0.06f)) << c.at << ": " << Scale().x << " " << Scale().y;
    }
    Run(0.05f);
    EXPECT_TRUE(Near(Scale(), {1, 1, 1}));
    EXPECT_EQ(ended, 1);
}

TEST_F(ViewFxTest, APunchStartedAgainMidWayStillEndsOnTheRestPose) {
    ViewFx::Punch(go, 0.5f, {0.1f, 0.1f, 0}, {0, 1, 0});
    Run(0.13f);
    // The second punch must start away from rest, or the test would not try a restart mid-way;
    // scale or position being off is enough.
    ASSERT_FALSE(Near(Scale(), {1, 1, 1}, 1e-3f) && Near(Position(), rest, 1e-3f));
    ViewFx::Punch(go, 0.5f, {0.1f, 0.1f, 0}, {0, 1, 0});
    Run(0.6f);
    EXPECT_TRUE(Near(Scale(), {1, 1, 1}));
    EXPECT_TRUE(Near(Position(), rest));
}

TEST_F(ViewFxTest, TheShakeMovesAndComesBack) {
    ViewFx::Shake(go, 0.3f, 0.2f, 50, 90);
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        Run(0.01f);
        moved |= !Near(Position(), rest, 1e-3f);
    }
    EXPECT_TRUE(moved);
    // With the 0.2 s ticked in the loop this makes 0.4 s, past the end of the shake.
    Run(0.2f);
    EXPECT_TRUE(Near(Position(), rest));
}

}  // namespace
