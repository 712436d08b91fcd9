/*
 * Checks the queue that carries callbacks from other threads to the main thread: Execute appends
 * from any thread and RunPending runs what is waiting on the caller's thread. The queue is static
 * and outlives a test, so tests begin by draining it to avoid counting leftovers. After Setup, a
 * player's Tick drains it without an explicit call.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "network/kcp/ThreadMediator.h"

TEST(ThreadMediator, RunsCallbacksFromOtherThreadsInOrderOnTheDrainingThread) {
    ThreadMediator::RunPending();  // start empty
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            ThreadMediator::Execute([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
    });
    worker.join();
    EXPECT_TRUE(order.empty());  // nothing runs until the main thread drains
    EXPECT_EQ(ThreadMediator::RunPending(), 100);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[size_t(i)], i);
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(ThreadMediator, CallbackHandedOverWhileDrainingRunsInTheSameDrain) {
    ThreadMediator::RunPending();
    std::vector<int> order;
    // The first callback queues 3 while the drain is running, and it lands behind the already
    // waiting 2. The order is therefore 1, 2, 3, and the returned count of 3 includes the nested
    // callback.
    ThreadMediator::Execute([&] {
        order.push_back(1);
        ThreadMediator::Execute([&] { order.push_back(3); });
    });
    ThreadMediator::Execute([&] { order.push_back(2); });
    EXPECT_EQ(ThreadMediator::RunPending(), 3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(ThreadMediator, ThrowingCallbackEndsTheDrainTheRestWaits) {
    ThreadMediator::RunPending();
    engine::LogCapture log;
    std::vector<int> order;
    ThreadMediator::Execute([&] { order.push_back(1); });
    ThreadMediator::Execute([] { throw std::runtime_error("boom"); });
    ThreadMediator::Execute([&] { order.push_back(2); });
    // The exception is logged rather than passed to the caller. The throwing callback is used up,
    // so the second drain resumes with the one after it instead of failing on the same one again.
    ThreadMediator::RunPending();
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_TRUE(log.Contains("boom"));
    ThreadMediator::RunPending();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(ThreadMediator, CallbacksHandedOverBeforeSetupRunAtTheFirstFrame) {
    ThreadMediator::RunPending();
    engine::Player player(std::make_shared<engine::ManualClock>());
    int ran = 0;
    std::thread([&] { ThreadMediator::Execute([&] { ++ran; }); }).join();
    player.Tick(0.02f);
    EXPECT_EQ(ran, 0);  // no mediator yet: the callback waits
    ThreadMediator::Setup();
    ThreadMediator::Setup();  // a second call keeps the one object
    player.Tick(0.02f);
    EXPECT_EQ(ran, 1);
    ThreadMediator::Execute([&] { ++ran; });
    player.Tick(0.02f);
    EXPECT_EQ(ran, 2);
}

// Hand-over order is global: callbacks from two threads, each taking the next number of one
// shared sequence as it hands over, run in sequence order while the main thread drains.
TEST(ThreadMediator, KeepsTheOrderOfHandOverAcrossThreads) {
    ThreadMediator::RunPending();
    constexpr int kPerThread = 5000;
    std::mutex handOver;  // makes "take a number" and "hand over" one step
    uint64_t sequence = 0;
    // No lock is needed here although two producers exist: they only hand callbacks over, and the
    // callbacks append while the main thread drains.
    std::vector<uint64_t> ran;
    ran.reserve(2 * kPerThread);
    std::atomic<int> done{0};
    auto producer = [&] {
        for (int i = 0; i < kPerThread; ++i) {
            std::lock_guard lock(handOver);
            // Without the lock, one thread could take 7, pause, and hand over after another
            // thread's 8. The result would be out of order even with a correct queue.
            uint64_t n = sequence++;
            ThreadMediator::Execute([&ran, n] { ran.push_back(n); });
        }
        // The count rises after the producer's last hand-over, so once it reads 2 everything has
        // been queued.
        ++done;
    };
    std::thread a(producer), b(producer);
    while (done < 2) ThreadMediator::RunPending();
    a.join();
    b.join();
    // Callbacks may have been handed over between the loop's last drain and its last look at the
    // counter, so one more drain picks them up.
    ThreadMediator::RunPending();
    ASSERT_EQ(ran.size(), size_t(2 * kPerThread));
    for (size_t i = 0; i < ran.size(); ++i) ASSERT_EQ(ran[i], i) << "callback " << i;
}
