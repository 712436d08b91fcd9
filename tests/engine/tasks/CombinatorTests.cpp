// WhenAll, WhenAny and Timeout.
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/tasks/TaskFixture.h"

namespace engine::testing {
namespace {

using TasksCombinators = TaskFixture;

// The value is taken by copy, so it lives in the coroutine's own frame and is still valid after
// the wait, when the caller's temporary is long gone.
template <class T>
Task<T> ValueAfter(int frames, T value) {
    co_await DelayFrame(frames);
    co_return value;
}

Task<void> DoneAfter(int frames) { co_await DelayFrame(frames); }

Task<int> FailAfter(int frames, std::string message) {
    co_await DelayFrame(frames);
    throw InvalidOperationException(message);
}

TEST_F(TasksCombinators, WhenAllKeepsArgumentOrderWhateverTheFinishingOrder) {
    // The tasks finish in the order 4.5, "two", the void one, 1, and the whole completes with the
    // slowest, in the third frame.
    auto all = WhenAll(ValueAfter(3, 1), ValueAfter(1, std::string("two")), DoneAfter(2), ValueAfter(0, 4.5));
    Frames(2);
    EXPECT_FALSE(all.IsCompleted());
    Frame();
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    // The void task has a slot in the tuple too, so each position matches its argument.
    auto [a, b, c, d] = all.GetResult();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, "two");
    (void)c;
    EXPECT_EQ(d, 4.5);

    std::vector<Task<int>> list;
    // Task i finishes after 5 - i frames, so the last is done first. Results in finishing order
    // would read 40 down to 0.
    for (int i = 0; i < 5; i++) list.push_back(ValueAfter(5 - i, i * 10));
    auto fromVector = WhenAll(std::move(list));
    Frames(5);
    EXPECT_EQ(fromVector.GetResult(), (std::vector<int>{0, 10, 20, 30, 40}));

    std::vector<Task<void>> voids;
    voids.push_back(DoneAfter(1));
    // A task that is already complete counts like the others, and the whole then waits only for
    // the remaining one.
    voids.push_back(CompletedTask());
    auto allVoid = WhenAll(std::move(voids));
    Frame();
    EXPECT_TRUE(allVoid.IsCompletedSuccessfully());
    // With nothing to wait for, the whole is complete at once.
    EXPECT_TRUE(WhenAll(std::vector<Task<int>>{}).IsCompletedSuccessfully());
}

TEST_F(TasksCombinators, WhenAllFailsWithTheFirstFailureWithoutWaiting) {
    LogCapture log;
    // The failure that counts is the first in time: the third argument fails in frame 1, before
    // the first argument fails in frame 3 and long before the value is ready.
    auto all = WhenAll(FailAfter(3, "late failure"), ValueAfter(10, 1), FailAfter(1, "first failure"));
    Frame();
    ASSERT_TRUE(all.IsFaulted());
    try {
        all.GetResult();
        FAIL() << "no failure";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "first failure");
    }
    Frames(10);  // the later failure is dropped, not logged
    EXPECT_EQ(log.Count(LogLevel::Exception), 0u);

    // Tasks already failed count in argument order; a canceled child cancels the whole.
    auto ready = WhenAll(FromException<int>(FormatException("a")), FromException<int>(TimeoutException()));
    EXPECT_THROW(ready.GetResult(), FormatException);
    // Checked before a frame has run: the canceled child ends the whole while the other task is
    // still pending.
    auto canceled = WhenAll(FromCanceled(), DoneAfter(1));
    EXPECT_TRUE(canceled.IsCanceled());
}

TEST_F(TasksCombinators, WhenAnyGivesTheFirstToFinish) {
    auto any = WhenAny(DoneAfter(3), DoneAfter(1), DoneAfter(2));
    Frame();
    // For void tasks the result is just the index of the winner, counted from 0.
    EXPECT_EQ(any.GetResult(), 1);

    auto typed = WhenAny(ValueAfter(2, std::string("slow")), ValueAfter(1, 7));
    Frame();
    // With mixed types the result holds the index and then one optional for each task, of which
    // only the winner's is filled.
    auto [index, slow, fast] = typed.GetResult();
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(slow.has_value());
    EXPECT_EQ(fast.value(), 7);

    std::vector<Task<int>> list;
    list.push_back(ValueAfter(4, 40));
    list.push_back(ValueAfter(2, 20));
    auto fromVector = WhenAny(std::move(list));
    Frames(2);
    // A list of one type gives a pair of index and value, here the second task with its 20.
    EXPECT_EQ(fromVector.GetResult(), std::make_pair(1, 20));

    // The first argument is still pending, so the lower index of the two completed tasks wins.
    EXPECT_EQ(WhenAny(DoneAfter(1), CompletedTask(), CompletedTask()).GetResult(), 1);  // first finished in order

    // NextFrame gives something to await, not a task, so AsTask converts it for WhenAny.
    auto frameWait = WhenAny(DoneAfter(5), NextFrame().AsTask());
    Frame();
    EXPECT_EQ(frameWait.GetResult(), 1);

    // Finishing first by failing also wins, and GetResult then rethrows that failure.
    auto failed = WhenAny(FailAfter(1, "first"), ValueAfter(2, 0));
    Frame();
    EXPECT_THROW(failed.GetResult(), InvalidOperationException);
    // An empty list can have no winner, so it ends in an ArgumentException instead of a wait that
    // never completes.
    EXPECT_THROW(WhenAny(std::vector<Task<void>>{}).GetResult(), ArgumentException);
}

TEST_F(TasksCombinators, WhenAnyWithADelayActsAsATimeout) {
    // A load that takes 30 frames against a 1 s delay: the delay wins at frame 10.
    auto any = WhenAny(ValueAfter(30, std::string("loaded")), Delay(1.0));
    int frame = 0;
    // The limit of 40 frames ends the loop even if neither task finishes, so a fault shows as a
    // failed check and not as a hang.
    while (!any.IsCompleted() && frame < 40) {
        Frame(0.1f);
        frame++;
    }
    EXPECT_EQ(frame, 10);
    EXPECT_EQ(std::get<0>(any.GetResult()), 1);

    // Paused game time: the delay does not win; the load does.
    Time::SetTimeScale(0);
    // The load counts frames and the delay counts scaled game time, so with the scale at 0 only
    // the load moves on and finishes after 30 frames.
    auto paused = WhenAny(ValueAfter(30, std::string("loaded")), Delay(1.0));
    Frames(30);
    auto [index, loaded, none] = paused.GetResult();
    EXPECT_EQ(index, 0);
    EXPECT_EQ(loaded.value(), "loaded");
    Time::SetTimeScale(1);
}

TEST_F(TasksCombinators, TimeoutPassesTheOutcomeOrFailsWithTimeoutException) {
    // The limit of 1 s is ten frames of 0.1 s, so work of 5 frames passes its value on and work of
    // 15 frames times out.
    auto inTime = Timeout(ValueAfter(5, 42), 1.0);
    auto late = Timeout(ValueAfter(15, 42), 1.0);
    auto lateVoid = Timeout(DoneAfter(15), 1.0);
    // Work that fails within the limit keeps its own exception; it is not turned into a
    // TimeoutException.
    auto failing = Timeout(FailAfter(2, "load failed"), 1.0);
    // Work that is already finished wins even over a limit of 0, and its result can be read before
    // a frame has run.
    auto ready = Timeout(Task<int>::FromResult(1), 0.0);
    EXPECT_EQ(ready.GetResult(), 1);
    Frames(10);
    EXPECT_EQ(inTime.GetResult(), 42);
    EXPECT_THROW(late.GetResult(), TimeoutException);
    EXPECT_THROW(lateVoid.GetResult(), TimeoutException);
    EXPECT_THROW(failing.GetResult(), InvalidOperationException);
    Frames(10);  // the timed-out work finishes unobserved and quietly
}

}  // namespace
}  // namespace engine::testing
