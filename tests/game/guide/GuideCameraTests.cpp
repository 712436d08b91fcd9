// The guide camera's visit: 0.5 s to the focus, 2 s held, 1 s back, input and the stick off
// meanwhile; nothing without its rig template; a visit cut short gives input back.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/ui/EventSystem.h"
#include "game/guide/ui/GuideCamera.h"

namespace {

// The fixture keeps an event system, a stick named "Movement" and a target at (3, 0, 4) alive for
// one test. Its player runs on a manual clock, so time moves only through Run and the visit's
// phases can be probed a few ticks either side of each change.
class GuideCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        events = engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
        stick = engine::GameObject::Create("Stick")->AddComponent<engine::Joystick>();
        stick->joystickName = "Movement";
        // The name is set after AddComponent, so the stick is switched off and on to be enabled
        // again with its name in place.
        stick->SetEnabled(false);
        stick->SetEnabled(true);
        target = engine::GameObject::Create("Target")->GetTransform();
        target->SetPosition({3, 0, 4});
    }
    void TearDown() override {
        engine::DestroyImmediate(events->GetGameObject());
        engine::DestroyImmediate(stick->GetGameObject());
        engine::DestroyImmediate(target->GetGameObject());
    }
    void Run(float seconds) {
        // Stopping 1e-4 short keeps float rounding from adding a tick: Run(0.02f) gives exactly
        // two.
        for (float t = 0; t < seconds - 1e-4f; t += 0.01f) player.Tick(0.01f);
    }
    engine::Player player{std::make_shared<engine::ManualClock>()};
    engine::ui::EventSystem* events = nullptr;
    engine::Joystick* stick = nullptr;
    engine::Transform* target = nullptr;
};

TEST_F(GuideCameraTest, WithoutTheRigNothingHappens) {
    if (engine::Template::IsRegistered(GuideCamera::kRigTemplate)) GTEST_SKIP() << "registered by another test";
    bool done = false;
    EXPECT_EQ(GuideCamera::Focus(target, nullptr, [&] { done = true; }), nullptr);
    Run(4);
    EXPECT_FALSE(done);
    EXPECT_TRUE(events->Enabled());
}

TEST_F(GuideCameraTest, TheVisitShowsHoldsAndGivesInputBack) {
    engine::Template::Register(GuideCamera::kRigTemplate, [](engine::GameObject&) {});
    int focused = 0, done = 0;
    engine::Ref<engine::GameObject> rig(GuideCamera::Focus(target, [&] { ++focused; }, [&] { ++done; }));
    ASSERT_TRUE(rig);
    EXPECT_FALSE(events->Enabled());
    EXPECT_FALSE(stick->enabledInput());
    EXPECT_EQ(rig->GetTransform()->Position().x, 3.f);
    Run(0.02f);
    EXPECT_TRUE(rig->ActiveSelf());
    // Now 0.49 s, one tick before the focus at 0.5 s; the next 0.03 s crosses it.
    Run(0.47f);
    EXPECT_EQ(focused, 0);
    Run(0.03f);
    EXPECT_EQ(focused, 1);
    // The hold ends at 0.5 + 2 = 2.5 s, so the rig is off here while input still waits for the
    // second of travel back.
    Run(2.f);  // 2.52 s
    EXPECT_FALSE(rig->ActiveSelf());
    EXPECT_FALSE(events->Enabled());
    Run(0.97f);  // 3.49 s
    EXPECT_EQ(done, 0);
    Run(0.03f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(events->Enabled());
    EXPECT_TRUE(stick->enabledInput());
    // The Ref turns false only once the rig object itself is destroyed, shortly after onDone.
    Run(0.02f);
    EXPECT_FALSE(rig);

    // Cut short: the rig goes with the scene, input and the stick come back, onDone does not run.
    engine::Ref<engine::GameObject> cut(GuideCamera::Focus(target, nullptr, [&] { ++done; }));
    // One second falls inside the hold, which lasts from 0.5 s to 2.5 s.
    Run(1);
    EXPECT_FALSE(events->Enabled());
    engine::DestroyImmediate(cut.Get());
    EXPECT_TRUE(events->Enabled());
    EXPECT_TRUE(stick->enabledInput());
    Run(4);
    EXPECT_EQ(done, 1);
}

}  // namespace
