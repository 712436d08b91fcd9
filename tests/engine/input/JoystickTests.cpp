/*
 * Takes one joystick through press, release, disable and enable, then checks lookups by name,
 * including one after the Player has ended. Console logging is off meanwhile and is turned on
 * again at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/input/Joystick.h"

namespace {

TEST(JoystickTest, ReleaseRaisesOnceDisableCentresAndHidesAndMissingNamesWarn) {
    engine::Log::SetConsole(false);
    auto player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
    auto* j = engine::GameObject::Create("stick")->AddComponent<engine::Joystick>();
    j->joystickName = "Movement";
    int released = 0;
    ASSERT_TRUE(engine::Joystick::AddReleasedListener("Movement", engine::Delegate<void()>([&] { ++released; })));
    j->DriverRelease();  // not held: nothing
    EXPECT_EQ(released, 0);
    j->DriverPress({3, 4});
    // The press vector (3, 4) has length 5, so the axis is brought back to length 1.
    EXPECT_NEAR(j->axis().magnitude(), 1, 1e-6);
    EXPECT_TRUE(j->held());
    j->DriverRelease();
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(j->held());
    j->DriverPress({0, 1});
    // Disabled while held, so this also has to centre the axis. A press while disabled is then
    // ignored.
    j->Disable();
    EXPECT_FALSE(j->shown());
    EXPECT_EQ(j->axis().magnitude(), 0);
    j->DriverPress({0, 1});
    EXPECT_FALSE(j->held());
    j->Enable();
    EXPECT_TRUE(j->shown());
    engine::LogCapture logs;
    EXPECT_EQ(engine::Joystick::Find("Camera"), nullptr);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "Camera"));
    EXPECT_FALSE(engine::Joystick::AddReleasedListener("Camera", engine::Delegate<void()>([] {})));
    // Ending the Player also removes the stick from the name lookup.
    player.reset();
    EXPECT_EQ(engine::Joystick::TryFind("Movement"), nullptr);
    engine::Log::SetConsole(true);
}

}  // namespace
