/*
 * Builds the combinators' own errors and races a Task<void> against a delay: index 0 is the task,
 * so any other winner means a timeout, and a task that wins cancels the leftover delay.
 */
#include "engine/tasks/Combinators.h"

#include "engine/base/Exceptions.h"

namespace engine {
namespace detail {

std::exception_ptr EmptyWhenAnyError() {
    return std::make_exception_ptr(ArgumentException("WhenAny needs at least one task."));
}

std::exception_ptr TimeoutError() { return std::make_exception_ptr(TimeoutException()); }

}  // namespace detail

Task<void> Timeout(Task<void> task, double seconds, DelayType type) {
    if (task.IsCompleted()) co_return co_await std::move(task);
    CancellationTokenSource delay;
    const int won = co_await WhenAny(std::move(task), Delay(seconds, type, delay.Token()));
    if (won != 0) throw TimeoutException();
    delay.Cancel();
}

}  // namespace engine
