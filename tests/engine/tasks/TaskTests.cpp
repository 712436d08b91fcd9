// Task basics: eager start, results, failures reaching the awaiter, unobserved failures.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/tasks/TaskFixture.h"

namespace engine::testing {
namespace {

using TasksBasics = TaskFixture;

// The trace pointer is kept across the suspension, so the vector must outlive the task; a and b
// are copied into the coroutine frame.
Task<int> AddAfterFrame(std::vector<std::string>* trace, int a, int b) {
    trace->push_back("begin");
    co_await Yield();
    trace->push_back("resumed at " + TaskFixture::Current());
    co_return a + b;
}

Task<std::unique_ptr<int>> MakeBox(int v) {
    co_await Yield();
    co_return std::make_unique<int>(v);
}

// Takes the message by value because the throw happens a frame later, when a reference to the
// caller's temporary string would dangle.
Task<int> FailAfterFrame(std::string message) {
    co_await Yield();
    throw InvalidOperationException(message);
}

Task<int> FailAtOnce() {
    throw FormatException("bad input");
    // Never reached, but the co_return makes this function a coroutine; without it the throw would
    // leave the call itself instead of ending up in the task.
    co_return 0;
}

Task<void> CancelAfterFrame() {
    co_await Yield();
    throw OperationCanceledException();
}

// Calls itself down to depth 0, where the failure starts. With Outer(3), depths 1 and 2 catch the
// exception and rethrow it, and depth 3 turns it into a result.
Task<std::string> Outer(int depth) {
    if (depth == 0) {
        co_await FailAfterFrame("deep failure");
        co_return "unreachable";
    }
    try {
        co_return co_await Outer(depth - 1);
    } catch (const InvalidOperationException& e) {
        if (depth == 3) co_return std::string("caught: ") + e.what();
        throw;
    }
}

TEST_F(TasksBasics, BodyRunsEagerlyUntilItsFirstSuspensionThenResumesAtItsTiming) {
    std::vector<std::string> trace;
    Task<int> task = AddAfterFrame(&trace, 2, 3);
    EXPECT_EQ(trace, std::vector<std::string>{"begin"});
    EXPECT_EQ(task.Status(), TaskStatus::Pending);
    EXPECT_THROW(task.GetResult(), InvalidOperationException);

    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"begin", "resumed at F1.Update"}));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult(), 5);
}

TEST_F(TasksBasics, AwaitingMovesOrCopiesTheResult) {
    auto box = MakeBox(7);
    Frame();
    // The rvalue call moves the result out, which a unique_ptr needs because it cannot be copied.
    std::unique_ptr<int> out = std::move(box).GetResult();
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, 7);

    // A completed task can be awaited again by copy.
    auto value = Task<std::string>::FromResult("kept");
    // The task comes in as a parameter, not a capture: captures live in the closure, a temporary
    // gone after this statement, while parameters live in the coroutine frame. Awaiting the lvalue
    // leaves the value in place for the second await.
    auto twice = [](Task<std::string>* t) -> Task<std::string> {
        std::string a = co_await *t;
        std::string b = co_await *t;
        co_return a + "+" + b;
    }(&value);
    EXPECT_EQ(twice.GetResult(), "kept+kept");
}

TEST_F(TasksBasics, FailureReachesTheAwaiterThroughNestedAwaits) {
    Task<std::string> task = Outer(3);
    EXPECT_FALSE(task.IsCompleted());
    // One frame is enough for the whole chain: only FailAfterFrame waits for a timing, and the
    // four Outer levels resume one after another as it fails.
    Frame();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult(), "caught: deep failure");

    // A body that throws before suspending gives a faulted task, not a throwing call.
    Task<int> atOnce = FailAtOnce();
    EXPECT_TRUE(atOnce.IsFaulted());
    EXPECT_THROW(atOnce.GetResult(), FormatException);
}

TEST_F(TasksBasics, FactoriesGiveCompletedTasks) {
    auto ok = Task<int>::FromResult(4);
    EXPECT_TRUE(ok.IsCompletedSuccessfully());
    EXPECT_EQ(ok.GetResult(), 4);
    EXPECT_EQ(FromResult(std::string("s")).GetResult(), "s");
    EXPECT_TRUE(CompletedTask().IsCompletedSuccessfully());

    auto failed = FromException<int>(TimeoutException());
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.GetResult(), TimeoutException);

    auto canceled = FromCanceled();
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_THROW(canceled.GetResult(), OperationCanceledException);

    Task<int> empty;
    EXPECT_FALSE(empty.Valid());
    // An empty handle reads as faulted, so awaiting it throws instead of waiting forever.
    EXPECT_TRUE(empty.IsFaulted());
    auto awaitEmpty = [](Task<int>* t) -> Task<int> { co_return co_await std::move(*t); }(&empty);
    EXPECT_THROW(awaitEmpty.GetResult(), InvalidOperationException);
}

TEST_F(TasksBasics, ForgetLogsAnUnobservedFailureOnce) {
    struct Case {
        const char* name;
        bool failBeforeForget;
        bool canceled;
        int logged;
    };
    const Case cases[] = {
        {"fails after Forget", false, false, 1},
        {"failed before Forget", true, false, 1},
        {"canceled after Forget", false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // With early true the body throws before it suspends, so the task has already failed when
        // Forget is called; with false it fails in the next frame, after the handle is given up.
        Task<void> task = c.canceled ? CancelAfterFrame() : [](bool early) -> Task<void> {
            if (!early) co_await Yield();
            throw InvalidOperationException("lost work");
        }(c.failBeforeForget);
        task.Forget();
        EXPECT_FALSE(task.Valid());
        // The late failures come in the first frame; the second would show a repeated log entry.
        Frames(2);
        EXPECT_EQ(log.Count(LogLevel::Exception), static_cast<size_t>(c.logged));
        if (c.logged) {
            EXPECT_TRUE(log.Contains(LogLevel::Exception, "lost work"));
        }
    }
}

TEST_F(TasksBasics, ObservedFailureIsNotLogged) {
    LogCapture log;
    auto awaiting = [](Task<int> inner) -> Task<int> {
        try {
            co_return co_await std::move(inner);
        } catch (const InvalidOperationException&) {
            co_return -1;
        }
    }(FailAfterFrame("seen"));
    Frames(2);
    EXPECT_EQ(awaiting.GetResult(), -1);

    // A handle dropped on a failure that nobody read is logged; one read through Exception() is not.
    {
        Task<int> read = FailAtOnce();
        EXPECT_TRUE(read.Exception() != nullptr);
    }
    { Task<int> dropped = FailAtOnce(); }
    // Counts over the whole test: the awaited failure and the one read through Exception() add
    // nothing, the dropped handle adds one.
    EXPECT_EQ(log.Count(LogLevel::Exception), 1u);
    EXPECT_TRUE(log.Contains("bad input"));
}

}  // namespace
}  // namespace engine::testing
