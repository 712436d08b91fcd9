// Recorded fingers: phases, deltas and counts frame by frame, and the primary pointer read as a
// touch when nothing is recorded.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/input/Input.h"
#include "engine/input/TouchInjector.h"

namespace {

using engine::TouchPhase;
using Fingers = std::vector<engine::TouchInjector::Finger>;

// What one touch should report in one frame. Its place in the list is the index that GetTouch is
// called with.
struct Seen {
    int32_t id;
    engine::Vector2 position, delta;
    TouchPhase phase;
};

struct Case {
    const char* name;
    std::vector<Fingers> frames;  // one list of fingers down per frame
    // One list per tick, matched to the frames by position. A finger that is missing from a frame
    // still appears here once, as Ended.
    std::vector<std::vector<Seen>> expected;
};

TEST(TouchTest, FramesOfFingersGiveBeganMovedStationaryEndedInOrder) {
    // In the second case finger 0 is absent from the third frame, so it ends at its last position
    // (90, 100) with zero delta, listed after finger 1, which is still down and moved 210 - 200 =
    // 10. In the third case the returning id starts with zero delta, not the 45 px from its old
    // place.
    const Case cases[] = {
        {"one finger drags and lifts",
         {{{7, {10, 10}}}, {{7, {13, 14}}}, {{7, {13, 14}}}, {}, {}},
         {{{7, {10, 10}, {0, 0}, TouchPhase::Began}},
          {{7, {13, 14}, {3, 4}, TouchPhase::Moved}},
          {{7, {13, 14}, {0, 0}, TouchPhase::Stationary}},
          {{7, {13, 14}, {0, 0}, TouchPhase::Ended}},
          {}}},
        {"a second finger joins, the first lifts mid-pinch",
         {{{0, {100, 100}}}, {{0, {90, 100}}, {1, {200, 100}}}, {{1, {210, 100}}}, {{1, {210, 100}}}},
         {{{0, {100, 100}, {0, 0}, TouchPhase::Began}},
          {{0, {90, 100}, {-10, 0}, TouchPhase::Moved}, {1, {200, 100}, {0, 0}, TouchPhase::Began}},
          {{1, {210, 100}, {10, 0}, TouchPhase::Moved}, {0, {90, 100}, {0, 0}, TouchPhase::Ended}},
          {{1, {210, 100}, {0, 0}, TouchPhase::Stationary}}}},
        {"a lifted id comes back as a new touch",
         {{{3, {5, 5}}}, {}, {{3, {50, 50}}}},
         {{{3, {5, 5}, {0, 0}, TouchPhase::Began}},
          {{3, {5, 5}, {0, 0}, TouchPhase::Ended}},
          {{3, {50, 50}, {0, 0}, TouchPhase::Began}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Player and injector per case, so fingers left down by one case do not reach the
        // next.
        engine::Player player(std::make_shared<engine::ManualClock>());
        engine::TouchInjector injector;
        // All frames are queued before the first tick, and each tick then plays one of them.
        for (const Fingers& f : c.frames) injector.Frame(f);
        for (const auto& want : c.expected) {
            player.Tick(0.016f);
            // An assertion and not an expectation: a wrong count ends the test here, before the
            // loop reads touches that do not exist.
            ASSERT_EQ(engine::Input::touchCount(), static_cast<int32_t>(want.size()));
            for (size_t i = 0; i < want.size(); ++i) {
                const engine::Touch t = engine::Input::GetTouch(static_cast<int32_t>(i));
                EXPECT_EQ(t.fingerId, want[i].id) << i;
                EXPECT_EQ(t.position, want[i].position) << i;
                EXPECT_EQ(t.deltaPosition, want[i].delta) << i;
                EXPECT_EQ(t.phase, want[i].phase) << i;
            }
        }
    }
}

TEST(TouchTest, AnEmptyQueueAndAHoldKeepFingersStillAndOutOfRangeReadsAreEmpty) {
    engine::Player player(std::make_shared<engine::ManualClock>());
    engine::TouchInjector injector;
    // The ids start at 1, so the id 0 of an empty touch cannot be mistaken for a recorded finger.
    injector.Frame({{1, {0, 0}}, {2, {30, 40}}});
    injector.Frame({{1, {5, 0}}, {2, {30, 40}}});
    injector.Hold();
    // The first two ticks play the recorded frames, where finger 1 moves by 5. The other two find
    // only the hold and then an empty queue, and both fingers must stay down and still.
    for (int i = 0; i < 4; ++i) player.Tick(0.016f);
    ASSERT_EQ(engine::Input::touchCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(engine::Input::GetTouch(i).phase, TouchPhase::Stationary);
        EXPECT_EQ(engine::Input::GetTouch(i).deltaPosition, engine::Vector2(0, 0));
    }
    EXPECT_EQ(engine::Input::GetTouch(1).position, engine::Vector2(30, 40));
    // Covers a negative index, the first one past the end and one far beyond. None throws: each
    // gives a touch with id 0.
    for (int bad : {-1, 2, 99}) EXPECT_EQ(engine::Input::GetTouch(bad).fingerId, 0) << bad;
    EXPECT_EQ(engine::Input::GetTouch(2).position, engine::Vector2(0, 0));
}

TEST(TouchTest, WithoutRecordedFingersThePrimaryTouchIsFingerZero) {
    engine::Player player(std::make_shared<engine::ManualClock>());
    engine::InputDriver driver;
    // The last argument marks the press as a touch, which is what makes the pointer show up as
    // finger 0.
    driver.Down({10, 10}, engine::PointerButton::Left, true);
    driver.MoveTo({12, 10});
    driver.Up({12, 10});
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
    // The release happens where the last move ended, so the Ended frame has no delta.
    const engine::Vector2 deltas[] = {{0, 0}, {2, 0}, {0, 0}};
    for (int i = 0; i < 3; ++i) {
        player.Tick(0.016f);
        ASSERT_EQ(engine::Input::touchCount(), 1) << i;
        EXPECT_EQ(engine::Input::GetTouch(0).phase, phases[i]) << i;
        EXPECT_EQ(engine::Input::GetTouch(0).deltaPosition, deltas[i]) << i;
    }
    // Ended is reported for a single frame, and the next tick has no touches.
    player.Tick(0.016f);
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

}  // namespace
