// Loops, per-step calls, back and curve eases, punches and shakes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEffects.h"

using namespace engine;
namespace tw = engine::tween;

namespace {

// Checks the eases as plain functions, then loops, punches and shakes as running tweens. The
// running ones are stepped by a Player on a ManualClock, so a test picks the length of each frame
// and reads the result between ticks, from a transform or from a float the tween writes. The
// fixture builds a new player for each test and puts the earlier clock back afterwards.
class TweenEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the player is built on its own clock, so TearDown can put back the one in
        // place before the test.
        saved_ = Time::ClockPtr();
        player_ = std::make_unique<Player>(std::make_shared<ManualClock>());
    }
    void TearDown() override {
        player_.reset();
        Time::SetClock(saved_);
    }
    void Run(float seconds, float dt = 0.01f) {
        // The slack absorbs float error in the summed t: 0.2 s at 0.01 makes 20 ticks, where a sum
        // a hair too low would add another.
        for (float t = 0; t < seconds - 1e-5f; t += dt) player_->Tick(dt);
    }
    std::shared_ptr<IClock> saved_;
    std::unique_ptr<Player> player_;
};

TEST(TweenEaseTest, BackEasesOvershootAndEndOnTheirEnds) {
    struct Case {
        tw::Ease ease;
        float at, expectBelow, expectAbove;  // the value at `at` lies in (below, above)
    } cases[] = {
        {tw::Ease::InBack, 0.2f, -0.2f, 0.0f},    // pulls back first
        {tw::Ease::OutBack, 0.8f, 1.0f, 1.2f},    // overshoots at the end
        {tw::Ease::InOutBack, 0.1f, -0.2f, 0.0f},
        {tw::Ease::InOutBack, 0.9f, 1.0f, 1.2f},
    };
    // The bounds inside the range are strict, so an ease that merely rests at 0 or 1 there fails.
    for (const auto& c : cases) {
        EXPECT_NEAR(tw::Evaluate(c.ease, 0), 0, 1e-5f);
        EXPECT_NEAR(tw::Evaluate(c.ease, 1), 1, 1e-5f);
        const float v = tw::Evaluate(c.ease, c.at);
        EXPECT_GT(v, c.expectBelow) << int(c.ease);
        EXPECT_LT(v, c.expectAbove) << int(c.ease);
    }
}

// At 0.5 an in ease is 0.5 to its power: 0.25, 0.125 and 0.0625. OutCubic is the cubic turned
// round: 1 - 0.125 = 0.875.
TEST(TweenEaseTest, PowerEasesMeetTheirCurves) {
    struct Case {
        tw::Ease ease;
        float half;  // the value at 0.5
    } cases[] = {{tw::Ease::InQuad, 0.25f}, {tw::Ease::InCubic, 0.125f}, {tw::Ease::OutCubic, 0.875f}, {tw::Ease::InQuart, 0.0625f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(tw::Evaluate(c.ease, 0), 0, 1e-6f) << int(c.ease);
        EXPECT_NEAR(tw::Evaluate(c.ease, 1), 1, 1e-6f) << int(c.ease);
        EXPECT_NEAR(tw::Evaluate(c.ease, 0.5f), c.half, 1e-6f) << int(c.ease);
    }
}

TEST_F(TweenEffectTest, AnEndlessYoyoSequenceStaysInRangeUntilItsOwnerGoes) {
    auto* go = GameObject::Create("prompt");
    Transform* t = go->GetTransform();
    auto seq = tw::NewSequence();
    // SetEase returns a reference, while Append takes a shared pointer, hence shared_from_this.
    seq->Append(tw::DOScale(t, Vector3(1.1f, 1.1f, 1.1f), 0.5f)->SetEase(tw::Ease::InSine).shared_from_this());
    seq->SetLoops(-1, tw::LoopType::Yoyo);
    seq->SetLink(go);
    // Both start outside the range from 1 to 1.1, so the first sample replaces them.
    float lo = 2, hi = 0;
    int updates = 0;
    seq->OnUpdate([&] { ++updates; });
    for (int i = 0; i < 400; ++i) {  // 4 s: four rounds each way
        player_->Tick(0.01f);
        lo = std::min(lo, t->LocalScale().x);
        hi = std::max(hi, t->LocalScale().x);
    }
    EXPECT_GE(lo, 1.0f - 1e-4f);
    EXPECT_LE(hi, 1.1f + 1e-4f);
    EXPECT_NEAR(hi, 1.1f, 1e-3f);
    // 4 s hold 8 rounds of 0.5 s; asking for 6 leaves room for rounding at the turns.
    EXPECT_GE(seq->CompletedLoops(), 6);
    EXPECT_TRUE(seq->IsActive());
    EXPECT_GT(updates, 390);
    // Endless loops have no last round, so it is the link to the destroyed object that must end
    // the sequence by the next tick.
    DestroyImmediate(go);
    player_->Tick(0.01f);
    EXPECT_FALSE(seq->IsActive());
    EXPECT_EQ(tw::ActiveCount(), 0);
}

TEST_F(TweenEffectTest, CountedLoopsRestartAndCompleteOnceAfterTheLast) {
    float v = 0;
    int completes = 0;
    auto t = tw::ToFloat([&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 0.1f);
    // Linear matters here: the default ease, OutQuad, would give 0.75 half way through a round. A
    // tick moves v by 0.1, so the tolerance of 0.02 below admits no tick too many or too few.
    t->SetEase(tw::Ease::Linear).SetLoops(3).OnComplete([&] { ++completes; });
    Run(0.15f);
    EXPECT_NEAR(v, 0.5f, 0.02f);  // second round, restarted from 0
    EXPECT_EQ(t->CompletedLoops(), 1);
    // Brings the total to 0.35 s, past the end at 0.3 s, so a second completion would show.
    Run(0.2f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenEffectTest, ACurveEaseShapesTheValue) {
    float v = 0;
    auto t = tw::ToFloat([&] { return v; }, [&](const float& x) { v = x; }, 10.0f, 1.0f);
    // p is the share of the time. The checks at 0.4 and 0.6 stay clear of the step, so rounding
    // cannot carry them across it.
    t->SetEase([](float p) { return p < 0.5f ? 0.0f : 1.0f; });  // a step curve
    Run(0.4f);
    EXPECT_FLOAT_EQ(v, 0.0f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(v, 10.0f);
}

TEST_F(TweenEffectTest, PunchesAndShakesComeBackToTheStart) {
    auto* go = GameObject::Create("label");
    Transform* t = go->GetTransform();
    t->SetLocalPosition(Vector3(1, 2, 3));
    auto punch = tw::DOPunchScale(t, Vector3(0.2f, 0.2f, 0.2f), 0.2f, 10, 1);
    auto shake = tw::DOShakePosition(t, 0.5f, Vector3(1, 0, 1), 10, 7);
    float maxScale = 0, maxMove = 0;
    // 0.6 s outlasts both the punch (0.2 s) and the shake (0.5 s), so the checks after the loop
    // see them ended.
    for (int i = 0; i < 60; ++i) {
        player_->Tick(0.01f);
        maxScale = std::max(maxScale, t->LocalScale().x);
        maxMove = std::max(maxMove, (t->LocalPosition() - Vector3(1, 2, 3)).magnitude());
        EXPECT_FLOAT_EQ(t->LocalPosition().y, 2.0f);  // no strength on y
    }
    EXPECT_GT(maxScale, 1.05f);
    EXPECT_LE(maxScale, 1.2f + 1e-4f);
    EXPECT_GT(maxMove, 0.05f);
    // With strength 1 on x and on z, the largest offset is (1, 0, 1), which is sqrt(2) long.
    EXPECT_LE(maxMove, std::sqrt(2.0f) + 1e-4f);
    EXPECT_FALSE(punch->IsActive());
    EXPECT_FALSE(shake->IsActive());
    EXPECT_EQ(t->LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(t->LocalPosition(), Vector3(1, 2, 3));

    auto rotate = tw::DOShakeRotation(t, 0.1f, Vector3(0, 30, 0));
    Run(0.2f);
    EXPECT_FALSE(rotate->IsActive());
    EXPECT_NEAR(t->LocalEulerAngles().y, 0.0f, 1e-3f);
    DestroyImmediate(go);
}

}  // namespace
