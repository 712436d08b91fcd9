#pragma once
// Waits of the frame loop. All resume on the main thread at a frame timing.
//
// - Yield(timing): the next run of `timing`. Awaited before that timing has run in this frame, it
//   resumes later in this frame; awaited during or after it (for example inside the Update run
//   itself), in the next frame.
// - NextFrame(timing): the first run of `timing` in a later frame than the current one. A
//   NextFrame(Update) awaited inside the Update run resumes in the next frame, never in the same run.
// - EndOfFrame(): Yield(EndOfFrame).
// These three are plain awaitables (no allocation); AsTask() makes a Task<void> of one. When the
// Player ends, a pending one resumes with OperationCanceledException (see EndPlayerLoop), and so
// do the tasks below, which are built on them.
// FixedUpdate runs once per fixed step: not at all in a frame without one (time scale 0).
//
// The following are tasks. They are tested once per frame at Update (first at the next Update
// run) and end with OperationCanceledException at the first Update run after their token is
// canceled (at once if it already is). Call them on the main thread.
// - Delay(seconds, type, token): never completes in the frame it started in; then waits for
//   `seconds` of game time (Scaled: frame deltas times the time scale, so it stands still while
//   the scale is 0), of unscaled frame time, or of the clock's real time. Negative counts as 0.
// - DelayFrame(n): resumes at the Update of the frame n frames later; n <= 0 resumes at the next
//   Update run (as Yield(Update) does).
// - WaitUntil(pred) / WaitWhile(pred): until pred() is true / false. A throwing pred fails the task.
#include <cstdint>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Task.h"

namespace engine {

namespace detail {
// Thrown by a wait resumed as the Player ends.
[[noreturn]] void ThrowPlayerLoopEnded();
}  // namespace detail

class YieldAwaitable : detail::ScheduleNode {
public:
    explicit YieldAwaitable(PlayerLoopTiming timing) noexcept { this->timing = static_cast<int8_t>(timing); }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) noexcept {
        handle_ = h;
        run = &Run;
        detail::Schedule(static_cast<PlayerLoopTiming>(timing), this);
    }
    void await_resume() const {
        if (detail::PlayerLoopEnding()) detail::ThrowPlayerLoopEnded();
    }
    PlayerLoopTiming Timing() const noexcept { return static_cast<PlayerLoopTiming>(timing); }
    Task<void> AsTask() const;

private:
    static void Run(detail::ScheduleNode* node) noexcept { static_cast<YieldAwaitable*>(node)->handle_.resume(); }
    std::coroutine_handle<> handle_;
};

class NextFrameAwaitable : detail::ScheduleNode {
public:
    explicit NextFrameAwaitable(PlayerLoopTiming timing) noexcept { this->timing = static_cast<int8_t>(timing); }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) noexcept;
    void await_resume() const {
        if (detail::PlayerLoopEnding()) detail::ThrowPlayerLoopEnded();
    }
    PlayerLoopTiming Timing() const noexcept { return static_cast<PlayerLoopTiming>(timing); }
    Task<void> AsTask() const;

private:
    static void Run(detail::ScheduleNode* node) noexcept;
    std::coroutine_handle<> handle_;
    int64_t frame_ = 0;
};

inline YieldAwaitable Yield(PlayerLoopTiming timing = PlayerLoopTiming::Update) noexcept {
    return YieldAwaitable(timing);
}
inline NextFrameAwaitable NextFrame(PlayerLoopTiming timing = PlayerLoopTiming::Update) noexcept {
    return NextFrameAwaitable(timing);
}
inline YieldAwaitable EndOfFrame() noexcept { return YieldAwaitable(PlayerLoopTiming::EndOfFrame); }

Task<void> Delay(double seconds, DelayType type = DelayType::Scaled, CancellationToken token = {});
inline Task<void> Delay(double seconds, CancellationToken token) {
    return Delay(seconds, DelayType::Scaled, std::move(token));
}
Task<void> DelayFrame(int frames, CancellationToken token = {});

template <class Pred>
Task<void> WaitUntil(Pred pred, CancellationToken token = {}) {
    token.ThrowIfCancellationRequested();
    do {
        co_await Yield(PlayerLoopTiming::Update);
        token.ThrowIfCancellationRequested();
    } while (!pred());
}

template <class Pred>
Task<void> WaitWhile(Pred pred, CancellationToken token = {}) {
    token.ThrowIfCancellationRequested();
    do {
        co_await Yield(PlayerLoopTiming::Update);
        token.ThrowIfCancellationRequested();
    } while (pred());
}

}  // namespace engine
