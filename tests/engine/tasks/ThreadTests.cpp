// Completion sources and thread-pool work: continuations always come back to the main thread.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/tasks/TaskFixture.h"

namespace engine::testing {
namespace {

using TasksThreads = TaskFixture;

// What one awaiter saw when it resumed. An order of 0 means it has not resumed yet, because the
// counter is incremented before it is stored.
struct Resumed {
    std::thread::id thread;
    std::string where;
    std::string value;
    int order = 0;
};
// Not reset between cases or tests, so order values only mean something compared with each other.
// A plain int is enough as long as AwaitSource resumes on the main thread.
int g_resumeOrder = 0;

// Records the outcome instead of passing it on: an exception or a cancellation becomes "error: "
// plus its message, so the returned task ends successfully either way. The Resumed that out points
// to must live until the coroutine has ended.
Task<void> AwaitSource(Task<std::string> task, Resumed* out) {
    try {
        out->value = co_await std::move(task);
    } catch (const std::exception& e) {
        out->value = std::string("error: ") + e.what();
    }
    out->order = ++g_resumeOrder;
    out->thread = std::this_thread::get_id();
    out->where = TaskFixture::Current();
}

TEST_F(TasksThreads, CompletionSourceTakesTheFirstCompletionOnly) {
    struct Case {
        const char* name;
        int first;  // 0 result, 1 exception, 2 canceled
        std::string expected;
    };
    const Case cases[] = {
        {"result", 0, "one"},
        {"exception", 1, "error: broken"},
        {"canceled", 2, "error: The operation was canceled."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CompletionSource<std::string> source;
        Resumed first, second;
        // Both awaiters are waiting before the source completes, so one completion has to reach
        // two tasks.
        auto a = AwaitSource(source.Task(), &first);
        auto b = AwaitSource(source.Task(), &second);
        bool won = c.first == 0   ? source.TrySetResult("one")
                   : c.first == 1 ? source.TrySetException(InvalidOperationException("broken"))
                                  : source.TrySetCanceled();
        EXPECT_TRUE(won);
        // Awaiters resume inside the completing call on the main thread.
        EXPECT_EQ(first.value, c.expected);
        EXPECT_EQ(second.value, c.expected);
        EXPECT_LT(first.order, second.order);  // in the order they started waiting
        EXPECT_FALSE(source.TrySetResult("two"));
        EXPECT_FALSE(source.TrySetException(FormatException("late")));
        EXPECT_FALSE(source.TrySetCanceled());
        // A task taken after completion shows the winning outcome: in the first case it still
        // gives "one" after TrySetResult("two") was refused.
        auto again = source.Task();
        EXPECT_EQ(again.IsCanceled(), c.first == 2);
        if (c.first == 0) {
            EXPECT_EQ(again.GetResult(), "one");
        }
    }

    CompletionSource<> done;
    auto waiting = done.Task();
    EXPECT_TRUE(done.TrySetResult());
    EXPECT_FALSE(done.TrySetResult());
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
}

TEST_F(TasksThreads, CompletionSourceFailureIsLoggedOnlyWhenNothingCanObserveIt) {
    LogCapture log;
    CompletionSource<int> early;
    early.TrySetException(FormatException("read later"));
    EXPECT_THROW(early.Task().GetResult(), FormatException);  // the task was taken after the failure
    {
        CompletionSource<int> lost;
        lost.TrySetException(FormatException("nobody looked"));
        { auto handle = lost.Task(); }
    }
    // Comparing the whole list shows that the lost failure is logged once, although a handle and
    // then the source were dropped, and that the one read through GetResult has added no entry.
    EXPECT_EQ(log.Texts(LogLevel::Exception), std::vector<std::string>{"FormatException: nobody looked"});
}

TEST_F(TasksThreads, CompletionFromAnotherThreadResumesOnTheMainThreadAtTheNextTiming) {
    CompletionSource<std::string> source;
    Resumed resumed;
    auto task = AwaitSource(source.Task(), &resumed);
    std::thread::id completer;
    std::atomic<bool> result{false};
    std::thread worker([&] {
        completer = std::this_thread::get_id();
        result = source.TrySetResult("from worker");
    });
    // Joining first makes the worker's write to completer visible here and puts the completion
    // ahead of the frame below.
    worker.join();
    EXPECT_TRUE(result);
    EXPECT_FALSE(task.IsCompleted());  // nothing runs before the frame loop takes it over
    EXPECT_FALSE(source.TrySetResult("main"));
    Frame();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(resumed.value, "from worker");
    EXPECT_EQ(resumed.thread, std::this_thread::get_id());
    EXPECT_NE(resumed.thread, completer);
    // FixedUpdate is the first timing that Frame runs, so a completion made between frames is
    // picked up there.
    EXPECT_EQ(resumed.where, "F1.Fixed");
}

TEST_F(TasksThreads, CancelFromAnotherThreadEndsADelayOnTheMainThread) {
    CancellationTokenSource cts;
    // A frame advances 0.1 seconds by default, so the single frame below cannot end this delay by
    // time; only the cancel can.
    auto delay = Delay(100.0, cts.Token());
    // Atomic because callbacks may run on either thread: both register while the worker cancels.
    std::atomic<int> callbacks{0};
    std::thread worker([&] {
        for (int i = 0; i < 100; i++) cts.Token().Register([&] { callbacks++; });
        cts.Cancel();
    });
    for (int i = 0; i < 100; i++) cts.Token().Register([&] { callbacks++; });
    worker.join();
    // No frame has run yet, so the callbacks, unlike the delay, do not wait for the frame loop.
    EXPECT_EQ(callbacks.load(), 200);  // each once, whether registered before or after the cancel
    EXPECT_FALSE(delay.IsCompleted());
    Frame();
    EXPECT_TRUE(delay.IsCanceled());
}

TEST_F(TasksThreads, DroppedSourceCancelsItsTaskInsteadOfHanging) {
    Resumed resumed;
    // Declared outside the block so that the waiting coroutine outlives its source.
    Task<void> task;
    {
        CompletionSource<std::string> source;
        task = AwaitSource(source.Task(), &resumed);
    }
    EXPECT_FALSE(task.IsCompleted());  // not inside the destructor
    Frame();
    EXPECT_EQ(resumed.value, "error: The operation was canceled.");
}

TEST_F(TasksThreads, ThreadPoolWorkContinuesOnTheMainThread) {
    const auto main = std::this_thread::get_id();
    std::atomic<bool> ranOnWorker{false};
    // The coroutine can still be suspended when this temporary closure is destroyed, so what it
    // needs after the await comes in as parameters, not captures.
    auto work = [](std::atomic<bool>* flag, std::thread::id mainId) -> Task<std::string> {
        std::string value = co_await RunOnThreadPool([flag, mainId] {
            flag->store(std::this_thread::get_id() != mainId);
            return std::string("computed");
        });
        if (std::this_thread::get_id() != mainId) throw InvalidOperationException("resumed off the main thread");
        // Keeps only the "F" of a place such as "F12.Fixed", because the frame in which the
        // worker's result arrives varies.
        co_return value + " at " + TaskFixture::Current().substr(0, 1);
    }(&ranOnWorker, main);
    ASSERT_TRUE(FramesUntil([&] { return work.IsCompleted(); }));
    EXPECT_TRUE(ranOnWorker);
    EXPECT_EQ(work.GetResult(), "computed at F");

    // The return type is spelled out because a body that only throws would be deduced as void, and
    // the task would have no int result.
    auto failing = RunOnThreadPool([]() -> int { throw IOException("disk gone"); });
    ASSERT_TRUE(FramesUntil([&] { return failing.IsCompleted(); }));
    EXPECT_THROW(failing.GetResult(), IOException);

    // Many items from several pool threads: all arrive, each once.
    std::vector<Task<int>> many;
    for (int i = 0; i < 64; i++) many.push_back(RunOnThreadPool([i] { return i * i; }));
    auto all = WhenAll(std::move(many));
    ASSERT_TRUE(FramesUntil([&] { return all.IsCompleted(); }));
    auto squares = all.GetResult();
    // Results keep the order of the input tasks, not the order of finishing: squares[7] is 49
    // whichever thread finished first.
    for (int i = 0; i < 64; i++) EXPECT_EQ(squares[i], i * i);
    EXPECT_GE(detail::PoolThreadCount(), 2);
}

// At exit the pool drops what it has not started: the awaiting coroutine must still end.
TEST_F(TasksThreads, WorkThePoolDropsEndsItsTaskCanceled) {
    std::atomic<bool> ran{false};
    auto body = [&ran] {
        ran = true;
        return std::string("never");
    };
    // Builds the work item by hand and does not queue it, so no worker can start it. The task
    // handle made below keeps it alive for the awaiter; once Drop has given up the pool's
    // reference, this raw pointer must not be used.
    auto* core = new detail::PoolCore<std::string, decltype(body)>(body, {});
    Resumed resumed;
    auto waiting = AwaitSource(Task<std::string>(core), &resumed);
    static_cast<detail::PoolItem*>(core)->Drop();  // the pool's reference goes with it
    EXPECT_FALSE(waiting.IsCompleted());            // on the main thread, not inside the pool
    ASSERT_TRUE(FramesUntil([&] { return waiting.IsCompleted(); }));
    EXPECT_EQ(resumed.value, "error: The operation was canceled.");
    EXPECT_FALSE(ran);
}

TEST_F(TasksThreads, ThreadPoolWorkHonoursItsToken) {
    CancellationTokenSource canceled;
    canceled.Cancel();
    std::atomic<bool> ran{false};
    auto skipped = RunOnThreadPool([&ran] { ran = true; }, canceled.Token());
    // A token canceled beforehand gives a canceled task at once, with no frame run.
    EXPECT_TRUE(skipped.IsCanceled());

    // Canceled while the work runs: the result is dropped when it reaches the main thread.
    CancellationTokenSource later;
    // Holds the work back until after the cancel, so it cannot return 5 before the token is
    // canceled.
    std::atomic<bool> release{false};
    auto dropped = RunOnThreadPool(
        [&release] {
            while (!release) std::this_thread::yield();
            return 5;
        },
        later.Token());
    later.Cancel();
    release = true;
    ASSERT_TRUE(FramesUntil([&] { return dropped.IsCompleted(); }));
    EXPECT_TRUE(dropped.IsCanceled());
    // Checked last, after the frames above gave the skipped work time to run if it had been
    // queued.
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace engine::testing
