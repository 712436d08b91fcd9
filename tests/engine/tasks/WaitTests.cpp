// Frame waits and delays, and what happens to work scheduled while a timing runs.
#include <string>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/tasks/TaskFixture.h"

namespace engine::testing {
namespace {

using TasksWaits = TaskFixture;

// Frame number at which `task` completed, running up to `limit` frames of `dt`.
template <class T>
int FramesUntilDone(TaskFixture& f, Task<T>& task, int limit, float dt) {
    for (int i = 1; i <= limit; i++) {
        f.Frame(dt);
        if (task.IsCompleted()) return i;
    }
    return -1;
}

TEST_F(TasksWaits, DelayMeasuresItsOwnKindOfTime) {
    struct Case {
        const char* name;
        DelayType type;
        float timeScale;
        int expectedFrame;  // -1: not within 30 frames
    };
    const Case cases[] = {
        {"scaled, normal speed", DelayType::Scaled, 1.0f, 10},
        {"scaled, half speed", DelayType::Scaled, 0.5f, 20},
        {"scaled, paused", DelayType::Scaled, 0.0f, -1},
        {"unscaled, paused", DelayType::Unscaled, 0.0f, 10},
        {"real time, paused", DelayType::Realtime, 0.0f, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Time::Reset();
        Time::SetTimeScale(c.timeScale);
        Task<void> delay = Delay(1.0, c.type);
        EXPECT_EQ(FramesUntilDone(*this, delay, 30, 0.1f), c.expectedFrame);
        if (c.expectedFrame > 0) {
            EXPECT_TRUE(delay.IsCompletedSuccessfully());
        }
        Time::SetTimeScale(1.0f);
        Frames(30);  // lets the paused delay finish before the next case
        EXPECT_TRUE(delay.IsCompleted());
    }
}

TEST_F(TasksWaits, RealtimeDelayCountsTimeBetweenFrames) {
    Task<void> delay = Delay(1.0, DelayType::Realtime);
    clock_->Advance(5.0);  // a long hitch before the next frame
    Frame(0.1f);
    EXPECT_TRUE(delay.IsCompletedSuccessfully());
}

TEST_F(TasksWaits, ZeroDelayWaitsAFrameAndDelayFrameCountsFrames) {
    Task<void> zero, twoFrames, noFrames;
    Frame(0.1f, [&] {
        zero = Delay(0);
        twoFrames = DelayFrame(2);
        noFrames = DelayFrame(0);
        EXPECT_FALSE(noFrames.IsCompleted());
    });
    EXPECT_FALSE(zero.IsCompleted());
    EXPECT_FALSE(twoFrames.IsCompleted());
    EXPECT_TRUE(noFrames.IsCompletedSuccessfully());  // at this frame's Update run
    Frame();
    EXPECT_TRUE(zero.IsCompletedSuccessfully());
    EXPECT_FALSE(twoFrames.IsCompleted());
    Frame();
    EXPECT_TRUE(twoFrames.IsCompletedSuccessfully());
}

TEST_F(TasksWaits, WaitUntilAndWaitWhileTestOncePerFrame) {
    int calls = 0;
    int value = 0;
    auto until = WaitUntil([&] {
        calls++;
        return value >= 3;
    });
    auto whileSmall = WaitWhile([&] { return value < 2; });
    EXPECT_EQ(calls, 0);  // first tested at the next Update
    for (int frame = 1; frame <= 5; frame++) {
        value = frame;
        Frame();
        EXPECT_EQ(calls, std::min(frame, 3)) << "frame " << frame;
        EXPECT_EQ(whileSmall.IsCompleted(), frame >= 2) << "frame " << frame;
        EXPECT_EQ(until.IsCompleted(), frame >= 3) << "frame " << frame;
    }

    auto throwing = WaitUntil([]() -> bool { throw FormatException("bad predicate"); });
    Frame();
    EXPECT_THROW(throwing.GetResult(), FormatException);
}

// Re-entrancy: each await records where it resumed.
constexpr int kYield = 0, kNextFrame = 1;

Task<void> Await(std::vector<std::string>* log, std::string name, int kind, PlayerLoopTiming timing) {
    if (kind == 0) {
        co_await Yield(timing);
    } else {
        co_await NextFrame(timing);
    }
    log->push_back(name + "@" + TaskFixture::Current());
}

Task<void> AwaitTwice(std::vector<std::string>* log, PlayerLoopTiming timing) {
    co_await Yield(timing);
    log->push_back("first@" + TaskFixture::Current());
    co_await Yield(timing);  // inside the run of `timing`: the next frame's run
    log->push_back("second@" + TaskFixture::Current());
}

TEST_F(TasksWaits, WorkScheduledWhileATimingRunsWaitsForItsOwnNextRun) {
    std::vector<std::string> log;
    std::vector<Task<void>> tasks;
    using T = PlayerLoopTiming;

    // Frame 1, in the Update behaviours (before the Update run).
    Frame(0.1f, [&] {
        tasks.push_back(Await(&log, "yield-update", kYield, T::Update));
        tasks.push_back(Await(&log, "nextframe-update", kNextFrame, T::Update));
        tasks.push_back(Await(&log, "yield-fixed", kYield, T::FixedUpdate));
        tasks.push_back(Await(&log, "end-of-frame", kYield, T::EndOfFrame));
        tasks.push_back(AwaitTwice(&log, T::Update));
        // Work started inside a resumption: a LateUpdate wait later in this frame, an Update wait
        // and a NextFrame(Update) from inside the Update run go to the next frame.
        tasks.push_back([](std::vector<std::string>* log, std::vector<Task<void>>* tasks) -> Task<void> {
            co_await Yield(T::Update);
            tasks->push_back(Await(log, "late-from-update", kYield, T::LateUpdate));
            tasks->push_back(Await(log, "update-from-update", kYield, T::Update));
            tasks->push_back(Await(log, "nextframe-from-update", kNextFrame, T::Update));
            tasks->push_back(Await(log, "end-from-update", kYield, T::EndOfFrame));
            RunPlayerLoop(T::Update);  // a nested run of the timing in progress does nothing
        }(&log, &tasks));
        tasks.push_back([](std::vector<std::string>* log, std::vector<Task<void>>* tasks) -> Task<void> {
            co_await EndOfFrame();
            tasks->push_back(Await(log, "end-from-end", kYield, T::EndOfFrame));
        }(&log, &tasks));
    });
    Frame();
    Frame();

    const std::vector<std::string> expected = {
        "yield-update@F1.Update",        "first@F1.Update",       "late-from-update@F1.Late",
        "end-of-frame@F1.End",           "end-from-update@F1.End", "yield-fixed@F2.Fixed",
        "nextframe-update@F2.Update",    "second@F2.Update",      "update-from-update@F2.Update",
        "nextframe-from-update@F2.Update", "end-from-end@F2.End",
    };
    EXPECT_EQ(log, expected);
    for (auto& t : tasks) EXPECT_TRUE(t.IsCompletedSuccessfully());
    for (auto t : {T::FixedUpdate, T::Update, T::LateUpdate, T::EndOfFrame}) EXPECT_EQ(detail::QueuedCount(t), 0u);
}

Task<void> Spawner(int* runs, int depth) {
    co_await Yield();
    ++*runs;
    if (depth > 0) {
        Spawner(runs, depth - 1).Forget();
        Spawner(runs, depth - 1).Forget();
    }
}

TEST_F(TasksWaits, TasksSpawnedDuringARunEachRunOnceInTheNextFrame) {
    int runs = 0;
    Spawner(&runs, 4).Forget();  // 1 + 2 + 4 + 8 + 16 tasks, one level per frame
    const int expectedAfterFrame[] = {1, 3, 7, 15, 31, 31};
    for (int expected : expectedAfterFrame) {
        Frame();
        EXPECT_EQ(runs, expected);
    }
}

}  // namespace
}  // namespace engine::testing
