// Fly targets by item key: registered once, only active ones hear a batch start, and a target
// that another one unregisters during the call is not reached.
#include <gtest/gtest.h>

#include <functional>

#include "game/classes1/items/ResourceFlyCenter.h"

namespace {

struct Target : IResourceFlyTarget {
    int started = 0;
    std::function<void()> onStart;
    void FlyStarted() override {
        ++started;
        if (onStart) onStart();
    }
};

TEST(ResourceFlyCenter, NotifiesTheActiveTargetsOfTheKeyOnce) {
    Target coins, coinsToo, idle, exp;
    ResourceFlyCenter::Register(101, &coins);
    ResourceFlyCenter::Register(101, &coins);  // once
    ResourceFlyCenter::Register(101, &coinsToo);
    ResourceFlyCenter::Register(101, &idle);
    idle.SetFlyActive(false);
    ResourceFlyCenter::Register(401, &exp);
    EXPECT_TRUE(coins.FlyActive());

    ResourceFlyCenter::NotifyTargets(101);
    EXPECT_EQ(coins.started, 1);
    EXPECT_EQ(coinsToo.started, 1);
    EXPECT_EQ(idle.started, 0);
    EXPECT_EQ(exp.started, 0);
    ResourceFlyCenter::NotifyTargets(999);  // nobody's key

    // The first target unregisters the second while the batch starts.
    coins.onStart = [&] { ResourceFlyCenter::Unregister(101, &coinsToo); };
    ResourceFlyCenter::NotifyTargets(101);
    EXPECT_EQ(coins.started, 2);
    EXPECT_EQ(coinsToo.started, 1);

    for (Target* t : {&coins, &coinsToo, &idle}) ResourceFlyCenter::Unregister(101, t);
    ResourceFlyCenter::Unregister(401, &exp);
    ResourceFlyCenter::Unregister(401, &exp);  // twice: nothing
    ResourceFlyCenter::NotifyTargets(101);
    EXPECT_EQ(coins.started, 2);
}

}  // namespace
