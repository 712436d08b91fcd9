#include <gtest/gtest.h>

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
