// A storage building's fill, upgrade-ready and worker indicators.
#include <gtest/gtest.h>

#include "HomelandFixture.h"
#include "engine/core/GameObject.h"
#include "game/classes2/world/StorageFillState.h"
#include "model/Element.h"
#include "model/ElementConfig.h"

namespace homeland_test {
namespace {

constexpr int32_t kStore = 30, kWood = 201;
using L = StorageFillLevel;

// The bounds are whole percents and nothing is rounded up: 4999 of 10000 is 49.99 % and stays
// Empty, 50 of 100 is Half, and 9999 of 10000 is still Half. A negative stock falls into Empty.
TEST(StorageFillLevelTest, PercentRangesWithACapacityBelowOneCountingAsOne) {
    struct Case {
        int64_t stored, capacity;
        L level;
    } cases[] = {
        {1, 0, L::Full},     {1, 1, L::Full},       {0, 0, L::Empty},   {4999, 10000, L::Empty},
        {50, 100, L::Half},  {9999, 10000, L::Half}, {100, 100, L::Full}, {150, 100, L::Full},  // overfull is Full
        {101, 100, L::Full}, {-5, 100, L::Empty},
    };
    for (const auto& c : cases) EXPECT_EQ(StorageFillState::LevelOf(c.stored, c.capacity), c.level) << c.stored << "/" << c.capacity;
}

class StorageFillStateTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        profile = AddProfile(kStore, 3);
        profile->attr->capability = 1;
        profile->attr->level = std::make_shared<::Core::Model::WorldV2::ElementConfig::LevelInfo>();
        // Every level has the same cost and duration, so the tests don't depend on which level's
        // entry the state picks.
        for (int lv = 1; lv <= 3; ++lv) {
            auto cfg = std::make_shared<ElementLevelCfg>();
            cfg->lv = lv;
            cfg->duration = 10;
            cfg->requiredItems.Set(kWood, 40);
            profile->attr->level->levelV2.push_back(cfg);
        }
        element = AddElement(kStore, 1);
        // The switcher belongs to its GameObject and is only borrowed here. The tests read the
        // results from it, since that is where the state writes them.
        switcher = engine::GameObject::Create("Store")->AddComponent<StorageStateSwitcher>();
        ElementDataProfile data;
        data.basic = element;
        state = std::make_unique<StorageFillState>(data, profile, switcher);
    }
    std::shared_ptr<ElementInfoProfile> profile;
    std::shared_ptr<ElementData> element;
    StorageStateSwitcher* switcher = nullptr;
    std::unique_ptr<StorageFillState> state;
};

// 10 % and 20 % are both Empty, so the second call must not reach the switcher. The first one does
// count, although Empty is the lowest level: a fresh state has not shown anything yet.
TEST_F(StorageFillStateTest, TheSameLevelSwitchesOnce) {
    state->ApplyFill(10, 100);
    state->ApplyFill(20, 100);
    EXPECT_EQ(switcher->switches, 1);
    EXPECT_EQ(switcher->level, L::Empty);
    state->ApplyFill(60, 100);
    EXPECT_EQ(switcher->switches, 2);
    EXPECT_EQ(state->LastLevel(), L::Half);
}

TEST_F(StorageFillStateTest, UpgradeReadyCountsStockAndInvestmentAndHidesWhileUpgrading) {
    state->RefreshCosts();
    ASSERT_EQ(state->UpgradeCosts().size(), 1u);
    EXPECT_EQ(state->UpgradeCosts()[0].count(), 40);
    // 30 in stock is short of 40; the 10 invested below close the gap without any change to the
    // stock.
    Give(kWood, 30);
    state->RefreshUpgradeReady();
    EXPECT_FALSE(switcher->upgradeReady);
    element->levelStage->investedResMap.SetItem(kWood, 10);
    state->RefreshUpgradeReady();
    EXPECT_TRUE(switcher->upgradeReady);
    // Stock and investment still cover the cost, so only the end time in the future can clear the
    // flag.
    element->levelStage->endTime.SetValue(Now() + 100);  // an upgrade runs
    state->RefreshUpgradeReady();
    EXPECT_FALSE(switcher->upgradeReady);
}

TEST_F(StorageFillStateTest, ChangesOfTheItemsRefreshWhileSubscribed) {
    state->RefreshCosts();
    state->Subscribe();
    // No refresh is called by hand here: the change of the item count alone has to set the flag.
    Give(kWood, 40);
    EXPECT_TRUE(switcher->upgradeReady);
    state->Unsubscribe();
    // With nothing left in stock a refresh would clear the flag, so its old value shows that none
    // ran.
    ItemStorageOps::SetCount(*base_, kWood, 0);
    EXPECT_TRUE(switcher->upgradeReady);  // no longer watched
}

}  // namespace
}  // namespace homeland_test
