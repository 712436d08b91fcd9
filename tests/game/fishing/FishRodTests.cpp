// The fishing rod's timings and the pond's swim area.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "game/kit/EffectPool.h"
#include "game/fishing/FishRodController.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/RandomArea.h"

namespace {

// Runs the rod on a manual clock, so casts, floats and reels are measured in simulated seconds and
// don't depend on the machine. SetUp builds a rod with a start point, an end point, a bobber and a
// tail, then ticks once before anything is cast. CastTime steps the frames until the landing
// callback fires. The last test needs no rod and checks the points drawn by a RandomArea.
class FishRodTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<engine::ManualClock>();
        frames = std::make_unique<engine::Player>(clock);
        auto* go = engine::GameObject::Create("Rod");
        rod = go->AddComponent<FishRodController>();
        auto child = [go](const char* name, engine::Vector3 at) {
            auto* c = engine::GameObject::Create(name, go->GetTransform());
            // Positions are local to the rod: the bobber rests at the start point, one unit up,
            // and is cast to the end point, four units ahead.
            c->GetTransform()->SetLocalPosition(at);
            return c;
        };
        rod->startPoint = child("Start", {0, 1, 0})->GetTransform();
        rod->endPoint = child("End", {0, 0, 4})->GetTransform();
        rod->bobber = child("Bobber", {0, 1, 0});
        rod->tailParticle = child("Tail", {});
        frames->Tick(1.0f / 60.0f);  // Start takes the rest pose
        EffectPool::played.clear();
    }
    // Seconds until the splash.
    float CastTime(Character* by) {
        bool landed = false;
        rod->Cast(by, [&] { landed = true; });
        float t = 0;
        // Steps of a millisecond keep the error well inside the tests' 0.003 tolerance. The limit
        // of 5 seconds turns a cast that never lands into a failed comparison instead of an
        // endless loop.
        while (!landed && t < 5) {
            frames->Tick(0.001f);
            t += 0.001f;
        }
        return t;
    }
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Player> frames;
    FishRodController* rod = nullptr;
};

TEST_F(FishRodTest, ThePlayersCastIsQuickerThanOthers) {
    auto* player = engine::GameObject::Create("P")->AddComponent<CharacterPlayer>();
    EXPECT_NEAR(CastTime(player), 0.71667f, 0.003f);
    ASSERT_FALSE(EffectPool::played.empty());
    EXPECT_EQ(EffectPool::played.back().name, "BigSplash");
    // Brings the bobber back from the end point, so the second cast is timed from the same start
    // as the first.
    rod->ResetBobber();
    EXPECT_NEAR(CastTime(nullptr), 1.05f, 0.003f);
    EXPECT_EQ(rod->bobber->GetTransform()->LocalPosition(), (engine::Vector3{0, 0, 4}));
}

TEST_F(FishRodTest, AReelDuringAFloatEndsAtRest) {
    // Float starts in the landing callback. Of the 120 frames, or 2 seconds, about 1.05 go to the
    // cast and the rest to bobbing.
    rod->Cast(nullptr, [this] { rod->Float(); });
    for (int i = 0; i < 120; ++i) frames->Tick(1.0f / 60.0f);
    ASSERT_TRUE(rod->Running());  // bobbing without end
    // Switched on so that Reel has something to turn off.
    rod->SetTailActive(true);
    rod->Reel();
    EXPECT_FALSE(rod->tailParticle->ActiveSelf());
    // Half a second covers the first leg of the reel; the further 60 frames let it finish and
    // return to the rest pose.
    for (int i = 0; i < 30; ++i) frames->Tick(1.0f / 60.0f);
    EXPECT_FALSE(rod->bobber->ActiveSelf());  // hidden after the first leg
    for (int i = 0; i < 60; ++i) frames->Tick(1.0f / 60.0f);
    EXPECT_FALSE(rod->Running());
    EXPECT_EQ(rod->bobber->GetTransform()->LocalPosition(), (engine::Vector3{0, 1, 0}));
    EXPECT_EQ(rod->bobber->GetTransform()->LocalEulerAngles(), (engine::Vector3{0, 0, 0}));
}

TEST_F(FishRodTest, TheLineRunsFromTheRodToTheBobberAfterAllUpdates) {
    auto* wire = engine::GameObject::Create("Wire", rod->GetTransform())->AddComponent<engine::LineRenderer>();
    rod->fishWire = wire;
    rod->fishWireStartTransform = rod->startPoint;
    rod->fishWireEndTransform = rod->bobber->GetTransform();
    // Away from the origin, local and world positions differ, so a line drawn from local ones
    // would fail the checks.
    rod->GetTransform()->SetPosition({10, 0, 0});
    rod->Cast(nullptr, nullptr);
    // 40 frames are about 0.67 seconds, short of the 1.05 that a cast without a player takes.
    for (int i = 0; i < 40; ++i) frames->Tick(1.0f / 60.0f);  // mid-flight
    ASSERT_EQ(wire->positionCount(), 2);
    EXPECT_EQ(wire->GetPosition(0), rod->startPoint->Position());
    EXPECT_EQ(wire->GetPosition(1), rod->bobber->GetTransform()->Position());
    // The rest point in world space: the rod at (10, 0, 0) plus the start offset (0, 1, 0).
    EXPECT_NE(wire->GetPosition(1), (engine::Vector3{10, 1, 0}));  // the bobber has left the rod
    EXPECT_FLOAT_EQ(wire->startWidth, 0.01f);
    EXPECT_FLOAT_EQ(wire->endWidth, 0.01f);
}

TEST(RandomAreaTest, PointsLieWithinTheAreaAndItsInnerHalf) {
    auto* go = engine::GameObject::Create("Area");
    go->GetTransform()->SetLocalScale({4, 1, 2});
    auto* area = go->AddComponent<RandomArea>();
    // A fixed seed makes the 500 draws the same on each run.
    engine::Random::InitState(7);
    for (int i = 0; i < 500; ++i) {
        const engine::Vector3 p = area->RandomPoint(), q = area->RandomInnerPoint();
        // Half of the scale on each axis: 4 gives 2 and 2 gives 1. The inner points get half of
        // that again, 1 and 0.5.
        EXPECT_LE(std::abs(p.x), 2.0f);
        EXPECT_LE(std::abs(p.z), 1.0f);
        EXPECT_LE(std::abs(q.x), 1.0f);
        EXPECT_LE(std::abs(q.z), 0.5f);
    }
    go->GetTransform()->SetLocalScale({1, 3, 2});
    // The radius equals the largest scale component, here y, and not half of it. The bound below
    // adds a little for rounding.
    EXPECT_EQ(area->Radius(), 3.0f);
    area->type = AreaShape::Circle;
    for (int i = 0; i < 200; ++i) EXPECT_LE(area->RandomPoint().magnitude(), 3.0001f);
    engine::DestroyImmediate(go);
}

}  // namespace
