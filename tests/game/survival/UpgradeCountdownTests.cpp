// The upgrade component's countdown and its deposit room, on the manual clock: a tick a second
// while the end time lies ahead, started then stopped when it has passed, nothing paid beyond the
// cost.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "foundation/kit/TimeKit.h"
#include "game/homeland/EntityUpgrade.h"
#include "data/observables/ObservableDictionary.h"
#include "game/items/ItemStorageAccess.h"
#include "model/ElementConfig.h"

namespace {

// Runs an upgrade component against a stand-alone target and checks its ticks, its started and
// stopped hooks and the amounts it commits. The target supplies state, end time and invested
// amounts, and its countdownTick reports the seconds left. Server time is a plain number of
// seconds that the fixture moves on together with the frames. Init begins the countdown for a
// target in state 2 but not for one in state 1.
constexpr int32_t kWood = 201;

struct Target : UpgradeData {
    int32_t state = 2;
    int64_t endTime = 0;
    InvestedAmounts invested;
    const InvestedAmounts* InvestedMap() const override { return &invested; }
    int32_t State() const override { return state; }
    int64_t UpgradeEndTime() const override { return endTime; }
};

struct RecordingUpgrade : EntityUpgrade {
    std::vector<std::string> calls;
    std::vector<UpgradeData::Amounts> commits;

protected:
    void CommitPending(const UpgradeData::Amounts& pending) override { commits.push_back(pending); }
    void OnCountdownStarted() override { calls.push_back("started"); }
    void OnCountdownStopped() override { calls.push_back("stopped"); }
};

class UpgradeCountdownTest : public ::testing::Test {
protected:
    UpgradeCountdownTest() {
        engine::Log::SetConsole(false);
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        TimeKit::SetupServerTimeGetter([this] { return now_; });
        upgrade = engine::GameObject::Create("Site")->AddComponent<RecordingUpgrade>();
        target.countdownTick += [this](int32_t s) { ticks.push_back(s); };
    }
    ~UpgradeCountdownTest() override {
        player_.reset();
        // The getter is global and captures this fixture, so it is taken out before the fixture
        // goes away.
        TimeKit::SetupServerTimeGetter({});
        ItemStorageAccess::SetTotalCountSource({});
        engine::Log::SetConsole(true);
    }
    // Whole seconds: the server clock moves on, then four frames run.
    void Seconds(int n) {
        for (int s = 0; s < n; ++s) {
            // The server time moves first, so that all four frames of 0.25 s already see the new
            // second.
            ++now_;
            for (int f = 0; f < 4; ++f) player_->Tick(0.25f);
        }
    }

    std::unique_ptr<engine::Player> player_;
    int64_t now_ = 1000;
    Target target;
    RecordingUpgrade* upgrade = nullptr;
    std::vector<int32_t> ticks;
};

TEST_F(UpgradeCountdownTest, AnUpgradingTargetTicksEachSecondUntilItsEndTime) {
    struct Case {
        const char* what;
        int64_t endIn;  // seconds from now
        std::vector<int32_t> ticks;
    };
    // With the end 3 s ahead, 3 is reported before the clock moves, then 2 and 1; when nothing is
    // left the countdown stops without a tick of 0.
    const Case cases[] = {
        {"three seconds ahead", 3, {3, 2, 1}},
        {"ends now", 0, {}},
        {"ended long ago", -500, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ticks.clear();
        upgrade->calls.clear();
        // now_ runs on from case to case, so the end is set relative to it.
        target.endTime = now_ + c.endIn;
        upgrade->Init(&target);
        Seconds(5);
        EXPECT_EQ(ticks, c.ticks);
        // A countdown already past still leaves the counting look.
        EXPECT_EQ(upgrade->calls, (std::vector<std::string>{"started", "stopped"}));
        EXPECT_FALSE(upgrade->CountingDown());
        upgrade->Release();
    }
}

TEST_F(UpgradeCountdownTest, BeginningTwiceRunsOneCountdownAndReleaseStopsIt) {
    target.endTime = now_ + 100;
    upgrade->Init(&target);
    // Init has already begun the countdown; this call must add neither a second series of ticks
    // nor another "started".
    upgrade->BeginCountdown();
    Seconds(2);
    // Three ticks in two seconds, as the first comes before the clock moves.
    EXPECT_EQ(ticks, (std::vector<int32_t>{100, 99, 98}));
    upgrade->Release();
    // Release has already stopped the countdown, so this must not record a second "stopped".
    upgrade->StopCountdown();
    Seconds(2);
    EXPECT_EQ(ticks.size(), 3u);
    EXPECT_EQ(upgrade->calls, (std::vector<std::string>{"started", "stopped"}));
}

TEST_F(UpgradeCountdownTest, AnUpgradableTargetDoesNotCountDown) {
    target.state = 1;
    // The end lies ahead, so only the state keeps the countdown from starting.
    target.endTime = now_ + 100;
    upgrade->Init(&target);
    Seconds(2);
    EXPECT_TRUE(ticks.empty());
    EXPECT_TRUE(upgrade->calls.empty());
}

TEST_F(UpgradeCountdownTest, ShownAboveTheCostMovesAndReservesNothing) {
    // The server holds more than the level asks (a lowered cost): no room, nothing reserved or sent.
    ::Core::Model::WorldV2::ElementConfig::ElementLevelCfg level;
    level.requiredItems.Set(kWood, 100);
    target.SetLevelEntry(&level);
    target.state = 1;
    target.invested.SetItem(kWood, 120);
    // The player owns 50, so it is the missing room, not a lack of items, that prevents the
    // allocation.
    ItemStorageAccess::SetTotalCountSource([](int32_t) { return int64_t{50}; });
    upgrade->Init(&target);
    upgrade->StartAllocation();
    Seconds(1);
    EXPECT_FALSE(upgrade->Allocating());
    EXPECT_TRUE(target.toInvest.Count() == 0);
    // The shown amount stays at the invested 120 and is not cut to the cost of 100.
    EXPECT_EQ(target.investedShown[kWood], 120);
    EXPECT_TRUE(upgrade->commits.empty());
    // The level is local to this test while the target belongs to the fixture, so the pointer is
    // cleared before the level goes out of scope.
    target.SetLevelEntry(nullptr);
}

}  // namespace
