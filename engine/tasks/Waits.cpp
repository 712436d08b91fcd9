/*
 * Builds the frame and time waits on the scheduler's queues. NextFrameAwaitable is itself the
 * queued node, while Delay and DelayFrame are coroutines that test their condition after each
 * Update yield.
 */
#include "engine/tasks/Waits.h"

#include <limits>

#include "engine/base/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/tasks/DelayClock.h"

namespace engine {
namespace {

// The awaitable is taken by value so that it lives in the coroutine frame while its node is
// queued.
template <class Awaitable>
Task<void> AwaitAsTask(Awaitable awaitable) {
    co_await awaitable;
}

}  // namespace

void detail::ThrowPlayerLoopEnded() { throw OperationCanceledException(); }

Task<void> YieldAwaitable::AsTask() const { return AwaitAsTask(YieldAwaitable(Timing())); }

Task<void> NextFrameAwaitable::AsTask() const { return AwaitAsTask(NextFrameAwaitable(Timing())); }

void NextFrameAwaitable::await_suspend(std::coroutine_handle<> h) noexcept {
    handle_ = h;
    run = &Run;
    if (IsMainThread()) {
        frame_ = Time::FrameCount();
        detail::ScheduleOnMainThread(Timing(), this);
    } else {
        // Off the main thread the frame count is not ours to read: any later run will do.
        frame_ = std::numeric_limits<int64_t>::min();
        detail::Schedule(Timing(), this);
    }
}

// Awaited in frame 7, it queues itself again while RunFrame() is 7 and resumes at its timing's
// first run in a later frame. While the loop is ending it resumes regardless, since no later frame
// may come.
void NextFrameAwaitable::Run(detail::ScheduleNode* node) noexcept {
    auto* self = static_cast<NextFrameAwaitable*>(node);
    if (detail::RunFrame() == self->frame_ && !detail::PlayerLoopEnding()) {
        detail::ScheduleOnMainThread(self->Timing(), self);  // queued during this frame: wait for the next one
        return;
    }
    self->handle_.resume();
}

// The body starts eagerly, so the clock counts from the call, not from the co_await. Even zero
// seconds waits for one Update.
Task<void> Delay(double seconds, DelayType type, CancellationToken token) {
    token.ThrowIfCancellationRequested();
    detail::DelayClock clock(seconds, type);
    clock.Start();
    do {
        co_await Yield(PlayerLoopTiming::Update);
        token.ThrowIfCancellationRequested();
    } while (!clock.Elapsed());
}

Task<void> DelayFrame(int frames, CancellationToken token) {
    token.ThrowIfCancellationRequested();
    // Called in frame 10 with 3, the target is 13; zero or negative counts give 10 and still wait
    // for one Update run.
    const int64_t target = Time::FrameCount() + (frames > 0 ? frames : 0);
    do {
        co_await Yield(PlayerLoopTiming::Update);
        token.ThrowIfCancellationRequested();
    } while (Time::FrameCount() < target);
}

}  // namespace engine
