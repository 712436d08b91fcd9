// Cancellation sources and tokens, and what cancelling does to waits.
#include <string>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/tasks/TaskFixture.h"

namespace engine::testing {
namespace {

using TasksCancellation = TaskFixture;

// Catches the cancellation itself and returns the frame and phase in which it arrived, so a test
// can check when the wait ended as well as how.
Task<std::string> DelayThenSay(double seconds, CancellationToken token) {
    try {
        co_await Delay(seconds, DelayType::Scaled, token);
        co_return "elapsed";
    } catch (const OperationCanceledException&) {
        co_return "canceled at " + TaskFixture::Current();
    }
}

TEST_F(TasksCancellation, CancelEndsADelayEarlyWithOperationCanceled) {
    CancellationTokenSource cts;
    auto task = DelayThenSay(10.0, cts.Token());
    Frames(3);
    // The cancel comes during the fourth frame, and the waiting coroutine resumes in that same
    // frame, hence "F4.Update".
    Frame(0.1f, [&] { cts.Cancel(); });
    // The coroutine caught the exception and returned normally, so its task counts as successful
    // although the delay inside it was canceled.
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult(), "canceled at F4.Update");

    // The delay task itself reads as canceled.
    CancellationTokenSource other;
    // No coroutine stands between this delay and the test, so the canceled state stays visible and
    // GetResult throws.
    Task<void> delay = Delay(10.0, other.Token());
    other.Cancel();
    Frame();
    EXPECT_TRUE(delay.IsCanceled());
    EXPECT_THROW(delay.GetResult(), OperationCanceledException);

    // A token canceled before the wait cancels it at once, for every kind of wait.
    Task<void> waits[] = {Delay(1.0, other.Token()), DelayFrame(3, other.Token()),
                          WaitUntil([] { return false; }, other.Token()), WaitWhile([] { return true; }, other.Token())};
    // No frame has run since these waits were made, so the canceled token alone must have ended
    // them.
    for (auto& w : waits) EXPECT_TRUE(w.IsCanceled());
}

TEST_F(TasksCancellation, CancelAfterCountsScaledGameTime) {
    CancellationTokenSource cts;
    cts.CancelAfter(1.0);
    auto task = DelayThenSay(100.0, cts.Token());
    // With the scale at 0 these 20 frames add nothing to the 1 s timer. It then needs ten frames
    // of 0.1 s: nine are not enough and the tenth fires, which makes it frame 30 overall.
    Time::SetTimeScale(0);
    Frames(20);
    EXPECT_FALSE(cts.IsCancellationRequested());
    Time::SetTimeScale(1);
    Frames(9);
    EXPECT_FALSE(cts.IsCancellationRequested());
    Frame();
    EXPECT_TRUE(cts.IsCancellationRequested());
    EXPECT_EQ(task.GetResult(), "canceled at F30.Update");

    // A later CancelAfter replaces the earlier timer; Dispose stops it; zero cancels now.
    CancellationTokenSource replaced;
    replaced.CancelAfter(0.5);
    replaced.CancelAfter(2.0);
    // Ten frames are 1 s, well past the first timer's 0.5 s, so a source not yet canceled shows
    // that this timer is gone. The next ten reach the 2 s of the second one.
    Frames(10);
    EXPECT_FALSE(replaced.IsCancellationRequested());
    Frames(10);
    EXPECT_TRUE(replaced.IsCancellationRequested());

    CancellationTokenSource disposed;
    disposed.CancelAfter(0.5, DelayType::Unscaled);
    disposed.Dispose();
    Frames(10);
    EXPECT_FALSE(disposed.IsCancellationRequested());

    CancellationTokenSource now;
    // Checked without a frame in between: the cancel happens inside the call.
    now.CancelAfter(0);
    EXPECT_TRUE(now.IsCancellationRequested());
}

TEST_F(TasksCancellation, CallbacksRunOnceLatestFirstAndCanBeRemoved) {
    CancellationTokenSource cts;
    auto token = cts.Token();
    std::vector<std::string> calls;
    token.Register([&] { calls.push_back("first"); });
    // Register returns a handle, and disposing it takes out this one callback while the others
    // stay.
    auto removed = token.Register([&] { calls.push_back("removed"); });
    // Callbacks run in reverse order of registration, so this one throws between "last" and
    // "first". The exception is logged and does not keep the older callback from running.
    token.Register([&] { throw InvalidOperationException("callback failed"); });
    token.Register([&] { calls.push_back("last"); });
    removed.Dispose();

    LogCapture log;
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_NO_THROW(token.ThrowIfCancellationRequested());
    cts.Cancel();
    // The second Cancel finds the source already canceled and runs nothing, so each name appears
    // once in calls.
    cts.Cancel();
    EXPECT_EQ(calls, (std::vector<std::string>{"last", "first"}));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "callback failed"));
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);

    // Registering on a canceled token runs the callback at once; None never cancels.
    bool ran = false;
    token.Register([&] { ran = true; });
    EXPECT_TRUE(ran);
    ran = false;
    // A default token has no source behind it. Register accepts the callback but never runs it.
    CancellationToken none;
    none.Register([&] { ran = true; });
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    EXPECT_FALSE(ran);
}

TEST_F(TasksCancellation, LinkedSourceFollowsAnyParentUntilDisposed) {
    CancellationTokenSource a, b;
    auto linked = CancellationTokenSource::CreateLinkedTokenSource(a.Token(), b.Token());
    EXPECT_FALSE(linked.IsCancellationRequested());
    // Cancellation passes from a parent to the linked source, not on to the other parent, so a
    // stays uncanceled.
    b.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_FALSE(a.IsCancellationRequested());

    CancellationTokenSource c;
    auto early = CancellationTokenSource::CreateLinkedTokenSource({b.Token(), c.Token()});
    EXPECT_TRUE(early.IsCancellationRequested());  // b was canceled already

    // A None token may be given as a parent and adds nothing. Dispose cuts the tie to c, so
    // canceling c afterwards no longer reaches this source.
    auto disposed = CancellationTokenSource::CreateLinkedTokenSource(c.Token(), CancellationToken::None());
    disposed.Dispose();
    c.Cancel();
    EXPECT_FALSE(disposed.IsCancellationRequested());
    disposed.Cancel();  // a disposed source no longer cancels
    EXPECT_FALSE(disposed.IsCancellationRequested());

    // A linked source let go of without Dispose leaves nothing registered on its parent.
    CancellationTokenSource parent;
    { auto dropped = CancellationTokenSource::CreateLinkedTokenSource({parent.Token()}); }
    // The linked source has already been destroyed at this point, so a callback still registered
    // for it would run on a dead object.
    parent.Cancel();
    EXPECT_TRUE(parent.IsCancellationRequested());
}

}  // namespace
}  // namespace engine::testing
