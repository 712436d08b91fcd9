// Items starting to fly to a key: its active counters capture once each, oldest first, and a
// counter that another one removes during the call is not reached.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "game/items/CollectTargetRegistry.h"

namespace {

struct Target : IResourceCounter {
    int started = 0;
    bool active = false;
    std::function<void()> onStart;
    void SetLandingPoint(std::optional<engine::Vector3>) override {}
    std::optional<engine::Vector3> GetLandingPoint() const override { return std::nullopt; }
    engine::Vector3 LandingPosition() override { return {}; }
    bool IsActive() const override { return active; }
    void SetIsActive(bool on) override { active = on; }
    bool Accepts() const override { return true; }
    void CaptureTarget() override {
        ++started;
        if (onStart) onStart();
    }
    void RefreshNow() override {}
};

TEST(CollectTargetNotify, StartsTheActiveCountersOfTheKeyOnce) {
    Target coins, coinsToo, idle, exp;
    CollectTargetRegistry::Register(101, &coins);
    CollectTargetRegistry::Register(101, &coins);  // once
    CollectTargetRegistry::Register(101, &coinsToo);
    CollectTargetRegistry::Register(101, &idle);
    idle.SetIsActive(false);
    CollectTargetRegistry::Register(401, &exp);
    EXPECT_TRUE(coins.IsActive());

    CollectTargetRegistry::NotifyTargets(101);
    EXPECT_EQ(coins.started, 1);
    EXPECT_EQ(coinsToo.started, 1);
    EXPECT_EQ(idle.started, 0);
    EXPECT_EQ(exp.started, 0);
    CollectTargetRegistry::NotifyTargets(999);  // nobody's key

    // The first counter removes the second while the batch starts.
    coins.onStart = [&] { CollectTargetRegistry::Remove(101, &coinsToo); };
    CollectTargetRegistry::NotifyTargets(101);
    EXPECT_EQ(coins.started, 2);
    EXPECT_EQ(coinsToo.started, 1);

    for (Target* t : {&coins, &coinsToo, &idle}) CollectTargetRegistry::Remove(101, t);
    CollectTargetRegistry::Remove(401, &exp);
    CollectTargetRegistry::Remove(401, &exp);  // twice: nothing
    CollectTargetRegistry::NotifyTargets(101);
    EXPECT_EQ(coins.started, 2);
}

}  // namespace
