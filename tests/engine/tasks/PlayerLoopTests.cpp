// The task library driven by the real frame loop (Player::Tick).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace engine
