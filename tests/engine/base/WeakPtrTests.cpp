/*
 * Checks that weak handles, and callbacks bound through a factory, stop reaching their owner once
 * it is destroyed or its handles are invalidated. The factory is a member of the owner, so
 * destroying the owner ends the handles, while the owner's own fields record which calls got
 * through. The later tests share the factory or a handle between threads. Bound callbacks still
 * run on the thread that destroys the owner, so no call can overlap the destruction.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/WeakPtr.h"

namespace {

struct Base {
    virtual ~Base() = default;
    int hits = 0;
};

struct Owner : Base {
    std::vector<std::string> seen;
    void Take(const std::string& text) { seen.push_back(text); }
    // Declared last and therefore destroyed first, so handles are cut off before the other members
    // go. Keep it below any field that callbacks use.
    engine::WeakPtrFactory<Owner> weak{this};
};

}  // namespace

TEST(WeakPtrTest, HandlesReadEmptyOnceTheOwnerIsGone) {
    auto owner = std::make_unique<Owner>();
    engine::WeakPtr<Owner> handle = owner->weak.GetWeakPtr();
    engine::WeakPtr<Owner> copy = handle;
    engine::WeakPtr<Base> base = handle;
    EXPECT_EQ(handle.Get(), owner.get());
    EXPECT_TRUE(copy);
    EXPECT_EQ(base.Get(), owner.get());
    EXPECT_TRUE(owner->weak.HasWeakPtrs());
    owner.reset();
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(base);
    EXPECT_FALSE(engine::WeakPtr<Owner>());
    EXPECT_FALSE(engine::WeakPtr<Owner>(nullptr));
}

TEST(WeakPtrTest, BoundCallbacksRunOnlyWhileTheOwnerLives) {
    auto owner = std::make_unique<Owner>();
    std::function<void(const std::string&)> member = owner->weak.Bind(&Owner::Take);
    Owner* raw = owner.get();
    // The raw pointer doesn't keep the owner alive. The lambda may use it unchecked because Bind's
    // wrapper skips the call once the owner is gone.
    std::function<void(int)> lambda = owner->weak.Bind([raw](int n) { raw->hits += n; });
    member("one");
    lambda(2);
    auto copied = member;  // copies share the owner's flag
    copied("two");
    EXPECT_EQ(owner->seen, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(owner->hits, 2);
    owner.reset();
    member("three");  // nothing happens, nothing is touched
    copied("four");
    lambda(5);
}

TEST(WeakPtrTest, InvalidatingDetachesOneGenerationOnly) {
    Owner owner;
    auto old = owner.weak.GetWeakPtr();
    auto oldCallback = owner.weak.Bind(&Owner::Take);
    owner.weak.InvalidateWeakPtrs();
    EXPECT_FALSE(old);
    // Handles from before the invalidation no longer count, although old still exists. The factory
    // stays usable, and the next GetWeakPtr starts a fresh generation.
    EXPECT_FALSE(owner.weak.HasWeakPtrs());
    oldCallback("detached");
    auto fresh = owner.weak.GetWeakPtr();
    EXPECT_EQ(fresh.Get(), &owner);
    owner.weak.Bind(&Owner::Take)("attached");
    EXPECT_EQ(owner.seen, (std::vector<std::string>{"attached"}));
    fresh.Reset();
    EXPECT_FALSE(fresh);
}

// Other threads make callbacks bound to an owner on the main thread and hand them over; the main
// thread runs them and destroys the owner half-way: the later ones do nothing.
TEST(WeakPtrTest, CallbacksMadeOnOtherThreadsAndRunOnTheOwnersThread) {
    constexpr int kThreads = 4, kEach = 2000;
    for (int round = 0; round < 3; ++round) {
        auto owner = std::make_unique<Owner>();
        std::mutex mutex;
        std::vector<std::function<void()>> handedOver;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, factory = &owner->weak] {
                for (int i = 0; i < kEach; ++i) {
                    auto weak = factory->GetWeakPtr();
                    std::function<void()> call = factory->Bind([weak] { weak->hits += 1; });
                    // The lock comes after GetWeakPtr and Bind, so those two really run at the
                    // same time on one factory. It guards just the shared vector.
                    std::lock_guard lock(mutex);
                    handedOver.push_back(std::move(call));
                }
            });
        }
        for (auto& thread : threads) thread.join();
        std::optional<int> hitsAtDestruction;
        for (size_t i = 0; i < handedOver.size(); ++i) {
            if (i == handedOver.size() / 2) {
                // Read before the reset, as the owner can't be asked afterwards. Of 8000
                // callbacks, numbers 0 to 3999 have run by now, so 4000 hits are expected.
                hitsAtDestruction = owner->hits;
                owner.reset();
            }
            handedOver[i]();
        }
        EXPECT_EQ(hitsAtDestruction, kThreads * kEach / 2);
    }
}

// Handles copied, tested and dropped on other threads while the owner goes on its own thread.
TEST(WeakPtrTest, HandlesTravelBetweenThreads) {
    auto owner = std::make_unique<Owner>();
    engine::WeakPtr<Owner> handle = owner->weak.GetWeakPtr();
    std::vector<std::thread> threads;
    // Each thread writes to its own element, so no lock is needed. The counts depend on when the
    // owner goes.
    std::vector<int> emptySeen(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([handle, &seen = emptySeen[size_t(t)]] {
            for (int i = 0; i < 10000; ++i) {
                engine::WeakPtr<Owner> copy = handle;
                if (!copy) ++seen;
                copy.Reset();
            }
        });
    // The owner is still alive here, so dropping copies on other threads must not empty this
    // handle.
    for (int i = 0; i < 1000; ++i) EXPECT_TRUE(handle);
    owner.reset();
    for (auto& thread : threads) thread.join();
    EXPECT_FALSE(handle);
}
