#pragma once
// The frame loop's hook into the task library: continuations queued for a timing run when the
// frame loop reaches it.
//
// Each timing has an intrusive FIFO of ScheduleNode (no allocation per resumption). A run of a
// timing first takes the whole queue, then runs it: whatever is queued while it runs (a task that
// awaits the same timing again, a continuation that starts new work) waits for the next run of
// that timing. Nothing runs twice in one run and nothing queued is dropped.
//
// When a Player ends, EndPlayerLoop ends what is still queued: nothing of one world waits into
// the next.
//
// Work handed over from other threads (thread-pool results, completions and timers set off the
// main thread) lands in a lock-free stack that every RunPlayerLoop call drains first, on the main
// thread: it runs at the next timing the frame loop reaches.
#include <cstddef>
#include <cstdint>

namespace engine {

enum class PlayerLoopTiming { FixedUpdate, Update, LateUpdate, EndOfFrame };

// How a delay measures time: game time (stops while the time scale is 0), unscaled frame time, or
// the clock's real time (advances between frames too).
enum class DelayType { Scaled, Unscaled, Realtime };

// Runs the continuations queued for `timing`. Called by the frame loop on the main thread. A call
// made from inside a run of the same timing runs nothing of that timing.
void RunPlayerLoop(PlayerLoopTiming timing);

// Ends everything queued for any timing, as a Player ends (main thread): each entry runs once more
// with PlayerLoopEnding() true and lets go of what it holds. A coroutine's wait resumes with
// OperationCanceledException, so its task reads as canceled and its locals are destroyed; a timer
// frees itself without firing. What they queue meanwhile ends the same way, in later rounds;
// work handed over from other threads runs as usual. Afterwards every queue is empty.
void EndPlayerLoop() noexcept;

// True on the main thread: the thread that runs the frame loop (set by RunPlayerLoop; before the
// first frame, the thread that started the program).
bool IsMainThread();

namespace detail {

// An entry of a timing queue. `run` is called once on the main thread when the entry's turn comes;
// it may queue the same node again.
struct ScheduleNode {
    ScheduleNode* next = nullptr;
    void (*run)(ScheduleNode*) noexcept = nullptr;
    int8_t timing = 0;  // a PlayerLoopTiming, or kImmediate for work handed over from other threads
};

inline constexpr int8_t kImmediate = -1;

// Queues `node` for the next run of `timing`. From another thread the node is handed to the main
// thread first.
void Schedule(PlayerLoopTiming timing, ScheduleNode* node) noexcept;

// Schedule for a caller known to be on the main thread.
void ScheduleOnMainThread(PlayerLoopTiming timing, ScheduleNode* node) noexcept;

// Time::FrameCount() as of the start of the RunPlayerLoop call in progress (main thread).
int64_t RunFrame() noexcept;

// Hands `node` to the main thread: it runs at the start of the next RunPlayerLoop call, whatever
// its timing. Callable from any thread.
void PostToMainThread(ScheduleNode* node) noexcept;

// True while EndPlayerLoop runs the queued entries: an entry's `run` lets go instead of waiting on.
bool PlayerLoopEnding() noexcept;

// Number of nodes queued for `timing` (main thread only; for tests and diagnostics).
size_t QueuedCount(PlayerLoopTiming timing);

// True when a RunPlayerLoop(timing) call now would run nothing: none queued for `timing`, none
// handed over from other threads (main thread only).
bool PlayerLoopIdle(PlayerLoopTiming timing) noexcept;

}  // namespace detail
}  // namespace engine
