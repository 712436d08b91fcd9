/*
 * Drives the player with chosen frame lengths and checks how fixed steps, clock values, input
 * hooks and changes made in mid-frame come out. The fixture sets the fixed step to 1000 seconds,
 * so fixed updates appear only after a test shortens it. Tests that compare call order go through
 * the fixture's Tick, which logs "|" after the frame, while the timing tests call player->Tick
 * directly.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/Time.h"

using namespace coretest;
using engine::GameObject;
using engine::Time;

namespace {

// Keeps what Time reported inside the step, because after the frame DeltaTime is the frame's own
// length again.
class FixedCounter : public engine::Behaviour {
public:
    int steps = 0;
    float seenDelta = 0;
    bool seenInFixed = false;
    void FixedUpdate() override {
        ++steps;
        seenDelta = Time::DeltaTime();
        seenInFixed = Time::InFixedStep();
    }
};

class FrameLoopTest : public CoreTest {};

TEST_F(FrameLoopTest, FixedStepsFollowScaledTimeUpToTheCap) {
    Time::SetFixedDeltaTime(0.02f);
    auto* f = GameObject::Create("F")->AddComponent<FixedCounter>();
    player->Tick(0.05f);
    // 0.05 holds two steps of 0.02 and leaves 0.01 for the next frame.
    EXPECT_EQ(f->steps, 2);
    EXPECT_FLOAT_EQ(f->seenDelta, 0.02f);
    EXPECT_TRUE(f->seenInFixed);
    EXPECT_FALSE(Time::InFixedStep());
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    player->Tick(0.05f);  // 0.01 carried over
    // 0.01 + 0.05 = 0.06 makes three more steps, so 2 + 3 = 5.
    EXPECT_EQ(f->steps, 5);

    // With a zero scale no game time passes, so no steps build up, while the unscaled delta still
    // shows the full second.
    Time::SetTimeScale(0);
    double gameTime = Time::GameTime();
    player->Tick(1.0f);
    EXPECT_EQ(f->steps, 5);
    EXPECT_EQ(Time::GameTime(), gameTime);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f);

    Time::SetTimeScale(1);
    player->Tick(1.0f);  // a stall: capped, the rest dropped
    EXPECT_EQ(f->steps, 5 + player->MaxFixedStepsPerFrame());
    player->Tick(0.02f);
    // One step for 0.02 shows that the stall left no backlog; a kept surplus would have filled
    // this frame with steps too.
    EXPECT_EQ(f->steps, 6 + player->MaxFixedStepsPerFrame());
}

TEST_F(FrameLoopTest, ClockTimeAndFrameCount) {
    double real = Time::RealtimeSinceStartup();
    int64_t millis = Time::DeviceUnixMillis();
    // 0.25 is exact in binary, so four frames add up to exactly 1.0.
    for (int i = 0; i < 4; ++i) player->Tick(0.25f);
    EXPECT_EQ(Time::FrameCount(), 4);
    EXPECT_DOUBLE_EQ(Time::UnscaledTime(), 1.0);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup() - real, 1.0);
    EXPECT_EQ(Time::DeviceUnixMillis() - millis, 1000);
}

TEST_F(FrameLoopTest, InputHooksRunFirstInOrder) {
    GameObject::Create("A")->AddComponent<Recorder>("A");
    // Drops the Awake and OnEnable that AddComponent has already logged.
    Events().clear();
    int first = player->AddInputHook([] { Events().push_back("input1"); });
    player->AddInputHook([] { Events().push_back("input2"); });
    Tick();
    player->RemoveInputHook(first);
    Tick();
    EXPECT_EQ(Joined(), "input1 input2 A.Start A.Update A.LateUpdate | input2 A.Update A.LateUpdate |");
}

TEST_F(FrameLoopTest, ChangesDuringAPhaseTakeEffectWithoutDoubleCalls) {
    auto* a = GameObject::Create("A")->AddComponent<Recorder>("A");
    auto* b = GameObject::Create("B")->AddComponent<Recorder>("B");
    Tick();
    Events().clear();
    // A turns B off, and itself off and on again, during its Update.
    a->hooks["Update"] = [b](Recorder& self) {
        // Recorder runs a copy of the hook, so the hook may erase its own entry while it is
        // running.
        self.hooks.erase("Update");
        b->SetEnabled(false);
        self.SetEnabled(false);
        self.SetEnabled(true);
    };
    // B is switched off before its turn and gets neither Update nor LateUpdate in this frame. A
    // left and rejoined during its own Update, and must not be updated a second time.
    Tick();
    b->SetEnabled(true);
    Tick();
    EXPECT_EQ(Joined(),
              "A.Update B.OnDisable A.OnDisable A.OnEnable A.LateUpdate | B.OnEnable A.Update B.Update A.LateUpdate "
              "B.LateUpdate |");
}

TEST_F(FrameLoopTest, OnlyOnePlayerAtATime) {
    // The fixture's player is still alive, so the constructor has to throw and leave Current() as
    // it was.
    EXPECT_THROW(engine::Player second, engine::InvalidOperationException);
    EXPECT_EQ(engine::Player::Current(), player.get());
}

}  // namespace
