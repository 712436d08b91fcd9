// The primary pointer's movement of each frame.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/input/Input.h"

namespace {

TEST(PointerDeltaTest, MovesBetweenFramesAndNoneOnThePressFrame) {
    engine::Player player(std::make_shared<engine::ManualClock>());
    // The driver queues its calls and each tick plays one, so the five calls below line up with
    // the five expected frames.
    engine::InputDriver driver;
    driver.MoveTo({5, 5});
    driver.Down({10, 10}, engine::PointerButton::Left, true);
    driver.MoveTo({13, 14});
    driver.Idle();
    driver.Up({20, 14});
    // The press jumps from (5, 5) to (10, 10) yet reports zero. The next move counts from the
    // press point: (13, 14) - (10, 10) = (3, 4).
    struct Frame {
        engine::Vector2 delta;
    } frames[] = {{{5, 5}}, {{0, 0}}, {{3, 4}}, {{0, 0}}, {{7, 0}}};
    for (const auto& f : frames) {
        player.Tick(0.016f);
        EXPECT_EQ(engine::Input::pointerDelta(), f.delta);
    }
}

}  // namespace
