/*
 * Checks keyed one-shot timers driven by a loop that makes one pass per second. Adding a timer to
 * a stopped service starts the loop and runs its first pass inside the call; later additions wait
 * for the next pass. Callbacks append names to a shared list, so both firing and order can be
 * compared after the fixture moves time forward. The loop ends when no timers remain, and the
 * tests also end it through removal, clearing, destruction of the service or loss of the player.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/tasks/Scheduler.h"
#include "game/homeland/TimerService.h"
#include "game/homeland/HomelandFixture.h"

namespace homeland_test {
namespace {

class TimerServiceTest : public HomelandFixture {
protected:
    TimerService timers;
    std::vector<std::string> fired;
    TimerService::Callback Record(std::string name) {
        // The name is captured by value because the callback runs long after this call has
        // returned.
        return [this, name] { fired.push_back(name); };
    }
};

TEST_F(TimerServiceTest, DuplicateKeyKeepsFirstTimerAndLogsOnce) {
    engine::LogCapture log;
    timers.AddTimer("k", 2.0f, Record("first"));
    // Zero seconds would be due at once, so a replacement would show up early. The first timer
    // keeps its 2 second deadline and fires at the pass after the clock reaches it.
    timers.AddTimer("k", 0.0f, Record("second"));
    EXPECT_EQ(log.Texts(engine::LogLevel::Info), std::vector<std::string>{"Timer with key 'k' already exists."});
    Run(1.0f);
    EXPECT_TRUE(fired.empty());
    Run(1.5f);
    EXPECT_EQ(fired, std::vector<std::string>{"first"});
}

TEST_F(TimerServiceTest, ZeroSecondsFiresInsideAddWhenStoppedAndAtNextPassWhenRunning) {
    timers.AddTimer("now", 0.0f, Record("now"));
    EXPECT_EQ(fired, std::vector<std::string>{"now"});
    EXPECT_FALSE(timers.IsRunning());

    timers.AddTimer("long", 10.0f, Record("long"));
    // A negative delay counts as already due. The pass clock started with "long", so nothing
    // happens at 0.5 s and "soon" fires at 1.0 s.
    timers.AddTimer("soon", -1.0f, Record("soon"));
    EXPECT_EQ(fired.size(), 1u);  // the loop runs: waits for its next pass
    Run(0.5f);
    EXPECT_EQ(fired.size(), 1u);
    Run(0.5f);
    EXPECT_EQ(fired, (std::vector<std::string>{"now", "soon"}));
}

TEST_F(TimerServiceTest, TimersDueInOnePassFireNewestFirst) {
    // This far-off timer keeps the loop running, so the following ones are judged together at the
    // pass at 1 s.
    timers.AddTimer("keep", 100.0f, nullptr);
    timers.AddTimer("a", 1.0f, Record("a"));
    timers.AddTimer("b", 1.0f, Record("b"));
    timers.AddTimer("c", 0.5f, Record("c"));
    Run(1.0f);
    // Order follows insertion backwards, not the deadline: "c" was due at 0.5 s but comes first
    // because it was added last.
    EXPECT_EQ(fired, (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(TimerServiceTest, ThrowingCallbackIsLoggedAndTheOthersFire) {
    engine::LogCapture log;
    timers.AddTimer("keep", 100.0f, nullptr);
    timers.AddTimer("a", 1.0f, Record("a"));
    timers.AddTimer("boom", 1.0f, [] { throw std::runtime_error("bad"); });
    timers.AddTimer("c", 1.0f, Record("c"));
    Run(1.0f);
    // "boom" runs between "c" and "a", so seeing "a" proves that the pass went on after the
    // exception. The failed timer is removed, not retried.
    EXPECT_EQ(fired, (std::vector<std::string>{"c", "a"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Timer callback error: bad"));
    EXPECT_FALSE(timers.Contains("boom"));
}

TEST_F(TimerServiceTest, RemovingLastKeyStopsTheLoopAndANewTimerStartsOneLoop) {
    timers.AddTimer("a", 5.0f, Record("a"));
    EXPECT_TRUE(timers.IsRunning());
    timers.RemoveTimer("a");
    EXPECT_FALSE(timers.IsRunning());
    // Before the stale loop wakes, a new timer starts a loop: only one may run.
    int count = 0;
    timers.AddTimer("b", 3.0f, [&] { ++count; });
    // A timer with a null callback is valid: it expires at a pass and is dropped, which lets the
    // loop stop once "b" has fired too.
    timers.AddTimer("tick", 0.0f, nullptr);  // loop is running: waits for a pass
    EXPECT_TRUE(timers.IsRunning());
    Run(5.0f);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(timers.IsRunning());
    timers.AddTimer("c", 1.0f, Record("c"));
    EXPECT_TRUE(timers.IsRunning());
    Run(1.0f);
    EXPECT_EQ(fired, std::vector<std::string>{"c"});
}

TEST_F(TimerServiceTest, ClearedThenReAddedBeforeWakeRunsOnePassPerSecond) {
    // A stale loop still alive would pass at t = 1.0 and fire "c" half a second early.
    timers.AddTimer("a", 10.0f, nullptr);  // loop 1: passes at t = 0, 1, 2 ...
    Run(0.5f);
    timers.Clear();
    timers.AddTimer("b", 10.0f, nullptr);  // loop 2: passes at t = 0.5, 1.5 ...
    timers.AddTimer("c", 0.0f, Record("c"));
    Run(0.5f);
    EXPECT_TRUE(fired.empty());
    Run(0.5f);
    EXPECT_EQ(fired, std::vector<std::string>{"c"});
}

TEST_F(TimerServiceTest, TimersFireAtTimeScaleZero) {
    // Deadlines and passes must follow unscaled time, or a paused game would hold them back. The
    // scale is global, so it is put back before the check.
    engine::Time::SetTimeScale(0.0f);
    timers.AddTimer("a", 2.0f, Record("a"));
    Run(2.5f);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(fired, std::vector<std::string>{"a"});
}

TEST_F(TimerServiceTest, ClearDropsEveryPendingTimer) {
    timers.AddTimer("a", 1.0f, Record("a"));
    timers.AddTimer("b", 2.0f, Record("b"));
    timers.Clear();
    EXPECT_EQ(timers.Count(), 0);
    EXPECT_FALSE(timers.IsRunning());
    Run(3.0f);
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimerServiceTest, CallbackMayRemoveTheNextDueTimerAndAddNewOnes) {
    timers.AddTimer("keep", 100.0f, nullptr);
    timers.AddTimer("a", 1.0f, Record("a"));
    timers.AddTimer("b", 1.0f, [&] {
        fired.push_back("b");
        // "b" fires first as the newest, and "a" is due in the same pass. Removing it here must
        // keep it from firing, while "added" has to wait for the next pass despite its zero delay.
        timers.RemoveTimer("a");
        timers.AddTimer("added", 0.0f, Record("added"));
    });
    Run(1.0f);
    EXPECT_EQ(fired, std::vector<std::string>{"b"});
    Run(1.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"b", "added"}));
}

TEST_F(TimerServiceTest, DestroyedServiceEndsItsLoop) {
    auto owned = std::make_unique<TimerService>();
    owned->AddTimer("a", 1.0f, Record("a"));
    // The loop is still waiting for its next pass at this point, and resuming it would touch a
    // destroyed object.
    owned.reset();
    Run(2.0f);
    EXPECT_TRUE(fired.empty());
}

// A service that outlives its world: the loop stops with the Player instead of waiting on in the
// frame loop, the timers stay, and the next world's first AddTimer starts the loop again.
TEST_F(TimerServiceTest, TheLoopEndsWithItsPlayerAndTheTimersWaitForTheNextStart) {
    timers.AddTimer("a", 3.0f, Record("a"));
    Run(1.0f);
    ASSERT_TRUE(timers.IsRunning());
    player_.reset();
    EXPECT_FALSE(timers.IsRunning());
    EXPECT_EQ(timers.Count(), 1);
    EXPECT_EQ(engine::detail::QueuedCount(engine::PlayerLoopTiming::Update), 0u);

    player_ = std::make_unique<engine::Player>(clock_);
    // A new player alone does not restart the loop, so "a" stays pending although its 3 s deadline
    // passes.
    Run(5.0f);
    EXPECT_TRUE(fired.empty());
    timers.AddTimer("b", 1.0f, Record("b"));  // the first pass runs inside: "a" is long due
    EXPECT_EQ(fired, std::vector<std::string>{"a"});
    // The clock stands at 6 s when "b" is added, so it is due at 7 s, one pass later.
    Run(1.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace homeland_test
