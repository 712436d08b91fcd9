#pragma once
// A frame loop that runs ahead of real time (a manual clock) waits here for the answers to the
// requests it sent instead of sleeping a fixed time: the transports mark each request that goes
// out and each answer that comes in (a received message, the end of a connection), and every
// hand-over to the main thread wakes the waiting loop.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace engine::AnswerWait {

using Clock = std::chrono::steady_clock;

// One connection's requests and answers: only what comes in on a connection answers what went
// out on it. Lives as long as its connection; public calls are thread-safe.
class Line {
public:
    Line();
    ~Line();
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    // A message goes out (or the connection opens) whose answer is a received message. Called
    // before the bytes can leave: an answer counted first would leave the line awaited until
    // the next message comes in.
    void Expect() noexcept;
    // A message came in for the main thread, or the connection ended: what went out before it is
    // answered. Wakes the waiting loop.
    void Answered() noexcept;
    bool Awaited() const noexcept { return answers_.load() < expected_.load(); }

private:
    std::atomic<uint64_t> answers_{0};
    // One more than the answer count when the last message went out.
    std::atomic<uint64_t> expected_{0};
};

// Any thread: a transfer with an end of its own started / ended (each Begin has one End).
void Begin() noexcept;
void End() noexcept;
// Begin on construction, End on destruction.
struct Running {
    Running() noexcept { Begin(); }
    ~Running() { End(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};
// Any thread: other work was handed to the main thread. Wakes the waiting loop.
void Notify() noexcept;
// Main thread: an answer is awaited: a transfer runs, or a message went out on a line and
// nothing came in on it since.
bool Awaited() noexcept;
// Main thread: when an answer is awaited and nothing was handed over since the last call, waits
// until something is or `until` passes; otherwise returns at once. True when something was
// handed over since the last call.
bool Await(Clock::time_point until);

}  // namespace engine::AnswerWait
