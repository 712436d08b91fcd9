// The task library driven by the real frame loop (Player::Tick).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/tasks/Tasks.h"

namespace engine {
namespace {

std::string Stamp(const char* what) {
    return std::string(what) + "@" + std::to_string(Time::FrameCount()) + (Time::InFixedStep() ? "f" : "");
}

Task<void> WalkTheTimings(std::vector<std::string>* log) {
    co_await Yield(PlayerLoopTiming::FixedUpdate);
    log->push_back(Stamp("fixed"));
    co_await Yield(PlayerLoopTiming::Update);
    log->push_back(Stamp("update"));
    co_await Yield(PlayerLoopTiming::LateUpdate);
    log->push_back(Stamp("late"));
    co_await EndOfFrame();
    log->push_back(Stamp("end"));
    co_await NextFrame(PlayerLoopTiming::FixedUpdate);
    log->push_back(Stamp("next-fixed"));
    co_await NextFrame();
    log->push_back(Stamp("next-update"));
}

TEST(TasksPlayerLoop, TimingsResumeInFrameOrderWithinATick) {
    Player player(std::make_shared<ManualClock>());
    std::vector<std::string> log;
    auto task = WalkTheTimings(&log);
    for (int i = 0; i < 3; i++) player.Tick(0.02f);
    // NextFrame(Update) awaited in frame 2's fixed step waits for frame 3.
    EXPECT_EQ(log, (std::vector<std::string>{"fixed@1f", "update@1", "late@1", "end@1", "next-fixed@2f", "next-update@3"}));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST(TasksPlayerLoop, ScaledDelayStandsStillWhileTimeIsPaused) {
    Player player(std::make_shared<ManualClock>());
    Time::SetTimeScale(0);
    auto scaled = Delay(1.0);
    auto unscaled = Delay(1.0, DelayType::Unscaled);
    auto real = Delay(1.0, DelayType::Realtime);
    for (int i = 0; i < 20; i++) player.Tick(0.1f);
    EXPECT_FALSE(scaled.IsCompleted());
    EXPECT_TRUE(unscaled.IsCompletedSuccessfully());
    EXPECT_TRUE(real.IsCompletedSuccessfully());
    Time::SetTimeScale(1);
    for (int i = 0; i < 10; i++) player.Tick(0.1f);
    EXPECT_TRUE(scaled.IsCompletedSuccessfully());
}

// What a world leaves waiting ends with its Player: each wait resumes as canceled, so the task
// reads as canceled and its locals go, nothing stays queued, and nothing of it runs under the next
// Player (whose frame numbers and times start again).
enum class Wait { Fixed, Update, Late, End, NextFrame, Delay, Frames, Until, Nested };

Task<void> WaitOn(Wait wait) {
    switch (wait) {
        case Wait::Fixed: co_await Yield(PlayerLoopTiming::FixedUpdate); break;
        case Wait::Update: co_await Yield(PlayerLoopTiming::Update); break;
        case Wait::Late: co_await Yield(PlayerLoopTiming::LateUpdate); break;
        case Wait::End: co_await EndOfFrame(); break;
        case Wait::NextFrame: co_await NextFrame(PlayerLoopTiming::LateUpdate); break;
        case Wait::Delay: co_await Delay(5.0, DelayType::Realtime); break;
        case Wait::Frames: co_await DelayFrame(500); break;
        case Wait::Until: co_await WaitUntil([] { return Time::FrameCount() == 3; }); break;
        case Wait::Nested: co_await WaitOn(Wait::Update); break;
    }
}

Task<void> HoldWhileWaiting(Wait wait, std::shared_ptr<int> held, int* resumed, int* canceled) {
    std::shared_ptr<int> mine = std::move(held);
    try {
        co_await WaitOn(wait);
    } catch (const OperationCanceledException&) {
        ++*canceled;
        throw;
    }
    ++*resumed;
}

TEST(TasksPlayerLoop, WaitsLeftByAWorldEndWithItsPlayer) {
    const struct Case {
        Wait wait;
        const char* name;
    } cases[] = {{Wait::Fixed, "fixed"},     {Wait::Update, "update"},         {Wait::Late, "late"},
                 {Wait::End, "end of frame"}, {Wait::NextFrame, "next frame"}, {Wait::Delay, "delay"},
                 {Wait::Frames, "frames"},    {Wait::Until, "until"},          {Wait::Nested, "nested"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto held = std::make_shared<int>(0);
        int resumed = 0, canceled = 0;
        Task<void> task;
        {
            Player first(std::make_shared<ManualClock>());
            first.Tick(0.02f);
            task = HoldWhileWaiting(c.wait, held, &resumed, &canceled);
            ASSERT_FALSE(task.IsCompleted());
        }
        EXPECT_TRUE(task.IsCanceled());
        EXPECT_EQ(canceled, 1);
        EXPECT_EQ(held.use_count(), 1);  // the coroutine's locals are gone
        for (auto t : {PlayerLoopTiming::FixedUpdate, PlayerLoopTiming::Update, PlayerLoopTiming::LateUpdate,
                       PlayerLoopTiming::EndOfFrame})
            EXPECT_EQ(detail::QueuedCount(t), 0u);
        Player next(std::make_shared<ManualClock>());
        for (int i = 0; i < 5; i++) next.Tick(0.02f);
        EXPECT_EQ(resumed, 0);
        EXPECT_EQ(canceled, 1);
    }
}

// What is queued while no Player runs (code run outside any world) ends as the next Player
// starts, as a world's waits end with its Player: it never resumes in that world.
TEST(TasksPlayerLoop, WaitsQueuedWhileNoPlayerRunsEndAsTheNextStarts) {
    const struct Case {
        Wait wait;
        const char* name;
    } cases[] = {{Wait::Update, "update"}, {Wait::End, "end of frame"}, {Wait::Delay, "delay"},
                 {Wait::Until, "until"},   {Wait::Nested, "nested"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto held = std::make_shared<int>(0);
        int resumed = 0, canceled = 0;
        Task<void> task = HoldWhileWaiting(c.wait, held, &resumed, &canceled);
        ASSERT_FALSE(task.IsCompleted());
        Player next(std::make_shared<ManualClock>());
        EXPECT_TRUE(task.IsCanceled());
        EXPECT_EQ(canceled, 1);
        EXPECT_EQ(held.use_count(), 1);
        for (int i = 0; i < 5; i++) next.Tick(0.02f);
        EXPECT_EQ(resumed, 0);
        auto fresh = HoldWhileWaiting(Wait::Update, held, &resumed, &canceled);  // this world's own wait runs
        next.Tick(0.02f);
        EXPECT_TRUE(fresh.IsCompleted());
        EXPECT_EQ(resumed, 1);
    }
}

// A timeout armed in one world neither fires in the next nor stays queued.
TEST(TasksPlayerLoop, ATimeoutArmedInAWorldEndsWithItsPlayer) {
    CancellationTokenSource source;
    {
        Player first(std::make_shared<ManualClock>());
        first.Tick(0.02f);
        source.CancelAfter(0.5);
        EXPECT_EQ(detail::QueuedCount(PlayerLoopTiming::Update), 1u);
    }
    EXPECT_EQ(detail::QueuedCount(PlayerLoopTiming::Update), 0u);
    Player next(std::make_shared<ManualClock>());
    for (int i = 0; i < 60; i++) next.Tick(0.02f);
    EXPECT_FALSE(source.IsCancellationRequested());
    source.CancelAfter(0.5);  // armed again in this world, it fires here
    for (int i = 0; i < 60; i++) next.Tick(0.02f);
    EXPECT_TRUE(source.IsCancellationRequested());
}

}  // namespace
}  // namespace engine
