/*
 * Lets the main thread sleep until work is handed over, by comparing a running count with the
 * count it saw last time. Notify raises the count and wakes the sleeper; Await sleeps only if the
 * count has not moved and a transfer or a Line still awaits its end.
 */
#include "engine/tasks/AnswerWait.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine::AnswerWait {

namespace {

std::mutex g_mutex;
std::condition_variable g_wake;
std::atomic<uint64_t> g_handovers{0};
std::mutex g_linesMutex;
std::vector<const Line*> g_lines;
std::atomic<int64_t> g_transfers{0};
std::atomic<bool> g_waiting{false};
uint64_t g_seen = 0;  // hand-overs as of the last Await (main thread)

}  // namespace

Line::Line() {
    std::lock_guard lock(g_linesMutex);
    g_lines.push_back(this);
}

Line::~Line() {
    std::lock_guard lock(g_linesMutex);
    std::erase(g_lines, this);
}

// Sets a target instead of adding to one, so a single answer settles everything sent before it:
// with 3 answers, two calls both store 4, and the next Answered reaches 4.
void Line::Expect() noexcept { expected_.store(answers_.load() + 1); }

void Line::Answered() noexcept {
    answers_.fetch_add(1);
    Notify();
}

void Begin() noexcept { g_transfers.fetch_add(1); }
void End() noexcept { g_transfers.fetch_sub(1); }

void Notify() noexcept {
    g_handovers.fetch_add(1);
    // Seen false: the waiter has not set it yet, and finds the new count before it sleeps.
    if (g_waiting.load()) {
        // The waiter holds this mutex from setting g_waiting until it sleeps, so the wake-up
        // cannot fall between its last check and its sleep.
        std::lock_guard lock(g_mutex);
        g_wake.notify_one();
    }
}

bool Awaited() noexcept {
    if (g_transfers.load() > 0) return true;
    std::lock_guard lock(g_linesMutex);
    for (const Line* line : g_lines)
        if (line->Awaited()) return true;
    return false;
}

bool Await(Clock::time_point until) {
    const uint64_t seen = g_seen;
    if (Awaited() && g_handovers.load() == seen) {
        std::unique_lock lock(g_mutex);
        g_waiting.store(true);
        g_wake.wait_until(lock, until, [seen] { return g_handovers.load() != seen; });
        g_waiting.store(false);
    }
    g_seen = g_handovers.load();
    return g_seen != seen;
}

}  // namespace engine::AnswerWait
