/*
 * Runs queued continuations in step with the frame loop, from one intrusive FIFO per timing. The
 * queues have no lock and belong to the main thread; another thread pushes its node onto the
 * atomic stack g_incoming, and the next RunPlayerLoop or EndPlayerLoop call drains it. A queue is
 * detached before its nodes run, so whatever they queue lands in a fresh list. Nodes are linked
 * here but not allocated or freed, so a node's owner must keep it alive until its run is called.
 */
#include "engine/tasks/Scheduler.h"

#include <atomic>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tasks/AnswerWait.h"

namespace engine {
namespace {

using detail::ScheduleNode;

// head and tail are either both null or both set; Append relies on tail alone to tell an empty
// queue.
struct TimingQueue {
    ScheduleNode* head = nullptr;
    ScheduleNode* tail = nullptr;
    bool running = false;
};

// Must equal the number of PlayerLoopTiming values, because the enum value is used directly as the
// index into g_queues.
constexpr int kTimings = 4;

// Plain pointers and no destructors: queued nodes stay reachable until the process ends.
TimingQueue g_queues[kTimings];
std::atomic<ScheduleNode*> g_incoming{nullptr};
std::atomic<std::thread::id> g_mainThread{std::this_thread::get_id()};
int64_t g_runFrame = 0;
bool g_ending = false;

// Rounds of EndPlayerLoop: an entry that keeps queuing itself again after its wait was canceled
// (a loop swallowing the cancellation) is let go after this many.
constexpr int kEndRounds = 64;

inline void Append(TimingQueue& q, ScheduleNode* node) noexcept {
    node->next = nullptr;
    if (q.tail) {
        q.tail->next = node;
    } else {
        q.head = node;
    }
    q.tail = node;
}

// Takes everything handed over from other threads: immediate work runs now (in hand-over order),
// timed work joins its timing's queue.
void DrainIncoming() noexcept {
    // Taking the whole stack in one exchange means no single node is ever popped, so a node pushed
    // again meanwhile cannot corrupt the links. Pushes of A, B, C leave C, B, A here; the loop
    // below turns them back into A, B, C.
    ScheduleNode* stack = g_incoming.exchange(nullptr, std::memory_order_acquire);
    ScheduleNode* fifo = nullptr;
    while (stack) {
        ScheduleNode* next = stack->next;
        stack->next = fifo;
        fifo = stack;
        stack = next;
    }
    while (fifo) {
        // Read before run, which may free the node or queue it again and so overwrite next.
        ScheduleNode* next = fifo->next;
        if (fifo->timing == detail::kImmediate) {
            fifo->next = nullptr;
            fifo->run(fifo);
        } else {
            Append(g_queues[fifo->timing], fifo);
        }
        fifo = next;
    }
}

}  // namespace

namespace detail {
void PushIncoming(ScheduleNode* node) noexcept;
}

bool IsMainThread() {
    return std::this_thread::get_id() == g_mainThread.load(std::memory_order_relaxed);
}

void RunPlayerLoop(PlayerLoopTiming timing) {
    const auto self = std::this_thread::get_id();
    if (g_mainThread.load(std::memory_order_relaxed) != self) g_mainThread.store(self, std::memory_order_relaxed);

    g_runFrame = Time::FrameCount();
    // A relaxed peek is enough: a push missed here is picked up by the next call, and the exchange
    // in DrainIncoming does the synchronizing.
    if (g_incoming.load(std::memory_order_relaxed) != nullptr) DrainIncoming();

    TimingQueue& q = g_queues[static_cast<int>(timing)];
    if (q.running) return;
    // Detaching the list first bounds the run. A NextFrameAwaitable that queues itself again
    // during its own frame would otherwise be met again in this same loop, without end.
    ScheduleNode* node = q.head;
    q.head = q.tail = nullptr;
    q.running = true;
    while (node) {
        ScheduleNode* next = node->next;
        node->run(node);
        node = next;
    }
    q.running = false;
}

void EndPlayerLoop() noexcept {
    if (g_ending) return;
    g_ending = true;
    // Timings are ended in enum order, so a FixedUpdate entry that queues for Update is dealt with
    // in the same round, while the reverse needs another round.
    for (int round = 0; round < kEndRounds; ++round) {
        if (g_incoming.load(std::memory_order_acquire) != nullptr) DrainIncoming();
        bool any = false;
        for (TimingQueue& q : g_queues) {
            ScheduleNode* node = q.head;
            q.head = q.tail = nullptr;
            while (node) {
                any = true;
                ScheduleNode* next = node->next;
                node->next = nullptr;
                node->run(node);
                node = next;
            }
        }
        if (!any && g_incoming.load(std::memory_order_acquire) == nullptr) break;
    }
    size_t left = 0;
    for (TimingQueue& q : g_queues) {
        for (ScheduleNode* node = q.head; node; node = node->next) ++left;
        q.head = q.tail = nullptr;
    }
    g_ending = false;
    if (left == 0) return;
    // Building the message can throw, and an exception leaving this noexcept function would
    // terminate the program.
    try {
        Log::Error("frame loop end: " + std::to_string(left) + " waits kept waiting after being canceled; dropped");
    } catch (...) {
    }
}

namespace detail {

bool PlayerLoopEnding() noexcept { return g_ending; }

void Schedule(PlayerLoopTiming timing, ScheduleNode* node) noexcept {
    node->timing = static_cast<int8_t>(timing);
    if (IsMainThread()) {
        Append(g_queues[static_cast<int>(timing)], node);
    } else {
        PushIncoming(node);
    }
}

void ScheduleOnMainThread(PlayerLoopTiming timing, ScheduleNode* node) noexcept {
    node->timing = static_cast<int8_t>(timing);
    Append(g_queues[static_cast<int>(timing)], node);
}

int64_t RunFrame() noexcept { return g_runFrame; }

void PostToMainThread(ScheduleNode* node) noexcept {
    node->timing = kImmediate;
    PushIncoming(node);
}

// The release on success pairs with the acquire exchange in DrainIncoming, so the main thread sees
// everything written to the node before the push. A failed exchange reloads head, which is why
// next is set again on each try.
void PushIncoming(ScheduleNode* node) noexcept {
    ScheduleNode* head = g_incoming.load(std::memory_order_relaxed);
    do {
        node->next = head;
    } while (!g_incoming.compare_exchange_weak(head, node, std::memory_order_release, std::memory_order_relaxed));
    AnswerWait::Notify();
}

bool PlayerLoopIdle(PlayerLoopTiming timing) noexcept {
    return g_queues[static_cast<int>(timing)].head == nullptr && g_incoming.load(std::memory_order_relaxed) == nullptr;
}

size_t QueuedCount(PlayerLoopTiming timing) {
    size_t n = 0;
    for (ScheduleNode* node = g_queues[static_cast<int>(timing)].head; node; node = node->next) n++;
    return n;
}

}  // namespace detail
}  // namespace engine
