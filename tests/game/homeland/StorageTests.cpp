/*
 * Checks where homeland resources are kept and how a warehouse earns them. ElementStorageLogic is
 * called with an element id, or with kPlayer, and finds the matching store; the tests then read
 * the result back through it or from the fixture's land record. Idle output, bag fullness and
 * offline rewards are worked out from a bag's revenue, its stored amount and the time since its
 * calTime, so those tests set calTime relative to Now(). The fixture's SetUp has to run first,
 * because the warehouse profile and element are added to the land it prepares.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/ElementStorageLogic.h"
#include "game/homeland/OfflineRewardCalculator.h"
#include "game/homeland/WarehouseIdleOutput.h"
#include "game/homeland/HomelandFixture.h"

namespace homeland_test {
namespace {

constexpr int32_t kWood = 201;
constexpr int32_t kStone = 301;
constexpr int32_t kCoin = 101;
constexpr int32_t kWarehouse = 203;
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

class StorageTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        auto w = AddProfile(kWarehouse, static_cast<int32_t>(public_::ElementTypeWarehouse), 10);
        w->attr->capability = 1 << 1 | 1 << 0;
        w->attr->storage = std::make_shared<::Core::Model::WorldV2::ElementConfig::StorageInfo>();
        w->attr->storage->storageItems = {7, 3, 5};
        w->attr->level = std::make_shared<::Core::Model::WorldV2::ElementConfig::LevelInfo>();
        for (int lv = 1; lv <= 3; ++lv) {
            auto cfg = std::make_shared<ElementLevelCfg>();
            cfg->lv = lv;
            // The two figures serve different limits: capacity bounds what the warehouse itself
            // holds, while addCap goes into the land's maxCapacity through ApplyLevelCapacity.
            cfg->capacity = 100 * lv;
            cfg->addCap = 50 * lv * lv;  // cumulative: 50, 200, 450
            w->attr->level->levelV2.push_back(cfg);
        }
        w->attr->tags = {"barn"};
        AddElement(kWarehouse, 1);
    }
    // Wood and stone share this one capacity. Coins are left out of the filter, so they neither
    // use it up nor are bounded by it.
    void Limit(int64_t capacity) {
        detail_->OperationRule->resLimitType = 1;
        detail_->OperationRule->filterItem = {kWood, kStone};
        detail_->Data->maxCapacity.SetValue(capacity);
    }
    ElementStorageLogic storages;
};

TEST_F(StorageTest, PlayerWithoutLimitTakesEverything) {
    EXPECT_EQ(storages.GetCapacity(kPlayer), kMax);
    EXPECT_EQ(storages.GetFreeSpace(kPlayer), kMax);
    storages.Add(kPlayer, kWood, 1'000'000);
    EXPECT_EQ(storages.GetHeld(kPlayer, kWood), 1'000'000);
}

TEST_F(StorageTest, PlayerLimitBoundsOnlyTheLimitedResources) {
    Limit(100);
    Give(kStone, 90);
    EXPECT_EQ(storages.GetFreeSpace(kPlayer), 10);
    struct Case {
        int32_t key;
        int64_t add;
        int64_t held;
    } cases[] = {{kWood, 25, 10}, {kCoin, 25, 25}};
    for (const auto& c : cases) {
        storages.Add(kPlayer, c.key, c.add);
        EXPECT_EQ(Held(c.key), c.held) << c.key;
    }
    EXPECT_EQ(storages.GetFreeSpace(kPlayer), 0);
}

TEST_F(StorageTest, RemovingMoreThanHeldLeavesZero) {
    Give(kWood, 5);
    storages.Remove(kPlayer, kWood, 9);
    EXPECT_EQ(Held(kWood), 0);
    storages.Add(kWarehouse, 3, 4);
    // The warehouse keeps its items in a bag and not in the player's stock, so the floor at zero
    // is checked for both stores.
    storages.Remove(kWarehouse, 3, 10);
    EXPECT_EQ(storages.GetHeld(kWarehouse, 3), 0);
}

TEST_F(StorageTest, BadInputChangesNothing) {
    Give(kWood, 5);
    storages.Add(kPlayer, kWood, -3);
    // A negative removal must not turn into an addition.
    storages.Remove(kPlayer, kWood, -3);
    storages.Add(999, kWood, 3);  // no profile: no storage
    EXPECT_EQ(Held(kWood), 5);
    EXPECT_EQ(storages.GetHeld(999, kWood), 0);
    EXPECT_EQ(storages.GetCapacity(999), 0);
    // Having a profile is not enough: an element of the exchange type has no storage either.
    AddProfile(402, static_cast<int32_t>(public_::ElementTypeExchange));
    IElementStorage* s = nullptr;
    EXPECT_FALSE(storages.TryGetStorage(402, s));
}

TEST_F(StorageTest, WarehouseCapacityWithBonus) {
    // The bonus is looked up by the profile's tag, "barn" from SetUp. Level 1 gives 100, and 100 *
    // 1.25 = 125; of the 200 added below, the 75 above that are dropped.
    detail_->Buffs->storageCapacity->addCapacity.SetItem("barn", 0.25f);
    EXPECT_EQ(storages.GetCapacity(kWarehouse), 125);
    storages.Add(kWarehouse, 3, 200);
    EXPECT_EQ(storages.GetHeld(kWarehouse, 3), 125);
    EXPECT_EQ(storages.GetFreeSpace(kWarehouse), 0);
}

TEST_F(StorageTest, WarehouseBagIsCreatedWithBaseCapacityAndServerTime) {
    // The warehouse has no bag until this first Add makes one.
    storages.Add(kWarehouse, 5, 1);
    std::shared_ptr<ElementBagData> bag;
    ASSERT_TRUE(detail_->Data->elementBagMap.TryGetValue(kWarehouse, bag));
    EXPECT_EQ(bag->capacity.Value(), 100);
    EXPECT_EQ(bag->calTime.Value(), Now());
}

TEST_F(StorageTest, LevelWithoutConfigurationHasNoCapacityAndWarns) {
    detail_->Data->elementMap.Item(kWarehouse)->levelStage->lv.SetValue(9);
    // The capture has to start before the first lookup, since only one of the two calls below logs
    // the warning.
    engine::LogCapture log;
    EXPECT_EQ(storages.GetCapacity(kWarehouse), 0);
    EXPECT_EQ(storages.GetCapacity(kWarehouse), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    // An unknown level must leave the total as it was, not reset it to zero.
    const int64_t before = detail_->Data->maxCapacity.Value();
    ElementStorageLogic::ApplyLevelCapacity(kWarehouse);
    EXPECT_EQ(detail_->Data->maxCapacity.Value(), before);
}

TEST_F(StorageTest, LevelCapacityStep) {
    struct Case {
        int32_t level;
        int64_t total;
    } cases[] = {{1, 50}, {2, 200}, {3, 450}};
    // The levels run in order because the total carries over. As addCap is cumulative, level 2 may
    // raise it by only 200 - 50 = 150 and level 3 by 250; adding the whole figures would give 250
    // and 700.
    for (const auto& c : cases) {
        detail_->Data->elementMap.Item(kWarehouse)->levelStage->lv.SetValue(c.level);
        ElementStorageLogic::ApplyLevelCapacity(kWarehouse);
        EXPECT_EQ(detail_->Data->maxCapacity.Value(), c.total) << c.level;
    }
}

TEST_F(StorageTest, IdleShareOverProducedKeys) {
    struct Case {
        int64_t total;
        std::vector<std::pair<int32_t, int64_t>> out;
    } cases[] = {{10, {{3, 4}, {5, 3}, {7, 3}}}, {2, {{3, 2}}}, {0, {}}};
    for (const auto& c : cases) {
        // The keys come unsorted, and the remainder goes to the lowest one. 10 over three keys is
        // 3 apiece with 1 left, so key 3 gets 4; 2 over three keys is 0 apiece, so key 3 gets
        // both.
        auto split = WarehouseIdleOutput::Split(c.total, {7, 3, 5});
        EXPECT_EQ(split.Count(), static_cast<int32_t>(c.out.size())) << c.total;
        // The default of -1 tells a missing key from one stored with 0; the count above rules out
        // entries for empty shares.
        for (const auto& [key, n] : c.out) EXPECT_EQ(split.GetValueOrDefault(key, -1), n) << c.total << " " << key;
    }
}

TEST_F(StorageTest, IdleOutputOfAProducingRegion) {
    ConfigTables::Res = std::make_shared<ResCfgBundle>();
    ConfigTables::Res->idleCfg->warehouseIdleRateUnits = 60;
    AddTileProfile(10, 4);
    auto region = std::make_shared<RegionData>();
    // The region produces 3 and 5 but not 7, so 7 gets no share although the warehouse can store
    // it.
    region->resMap.SetItem(3, 1);
    region->resMap.SetItem(5, 1);
    detail_->Data->regionMap.SetItem(4, region);
    ElementBagData bag;
    bag.revenue.SetValue(2.0f);
    // 300 s at 60 s a unit are 5 units, and 5 * 2 = 10 items, split evenly between the two
    // produced keys with no time left over.
    bag.calTime.SetValue(Now() - 300);
    auto [items, leftover] = WarehouseIdleOutput::Compute(kWarehouse, bag);
    EXPECT_EQ(items.GetValueOrDefault(3, 0), 5);
    EXPECT_EQ(items.GetValueOrDefault(5, 0), 5);
    EXPECT_EQ(leftover, 0);
    EXPECT_EQ(WarehouseIdleOutput::ProducedItems(kWarehouse).size(), 2u);

    ConfigTables::Res->idleCfg->warehouseIdleRateUnits = 0;  // earns nothing, no division
    auto none = WarehouseIdleOutput::Compute(kWarehouse, bag);
    EXPECT_EQ(none.first.Count(), 0);
}

TEST_F(StorageTest, BagIsFullWhenStoredAndAccruedReachTheCapacity) {
    EXPECT_FALSE(ElementQuery::IsBagFull(kWarehouse));  // no bag
    ConfigTables::Res = std::make_shared<ResCfgBundle>();
    ConfigTables::Res->idleCfg->warehouseIdleRateUnits = 60;
    AddTileProfile(10, 4);
    auto region = std::make_shared<RegionData>();
    region->resMap.SetItem(3, 1);
    detail_->Data->regionMap.SetItem(4, region);
    auto bag = std::make_shared<ElementBagData>();
    bag->revenue.SetValue(2.0f);
    bag->calTime.SetValue(Now() - 300);  // 10 accrued
    bag->storedEarn.SetValue(50);
    detail_->Data->elementBagMap.SetItem(kWarehouse, bag);
    EXPECT_FALSE(ElementQuery::IsBagFull(kWarehouse));  // 60 of 100
    // Reaching the capacity exactly already counts as full.
    bag->storedEarn.SetValue(90);
    EXPECT_TRUE(ElementQuery::IsBagFull(kWarehouse));  // 100 of 100
}

TEST_F(StorageTest, OfflineReward) {
    struct Case {
        float revenue;
        int64_t stored;
        int64_t sinceCal;
        int64_t capacity;
        int64_t unit;
        OfflineRewardResult want;
    } cases[] = {
        {3, 0, 2000, 100, 3600, {1, 800, 2000}},
        {3, 0, -50, 100, 3600, {0, 0, 0}},        // calTime in the future
        {3, 100, 9000, 100, 3600, {100, 0, 9000}},  // already full
        {3, 0, 9000, 100, 0, {0, 9000, 9000}},    // no unit: nothing earned
    };
    // In the first case 3 per 3600 s means one item every 1200 s, so 2000 s earn 1 and leave 800
    // s. A full bag leaves no time over, whereas without a unit the whole 9000 s stay unspent.
    for (const auto& c : cases) {
        ElementBagData bag;
        bag.revenue.SetValue(c.revenue);
        bag.storedEarn.SetValue(c.stored);
        bag.calTime.SetValue(Now() - c.sinceCal);
        const auto r = OfflineRewardCalculator::Compute(bag, c.capacity, c.unit);
        EXPECT_EQ(r.total, c.want.total) << c.sinceCal;
        EXPECT_EQ(r.leftover, c.want.leftover) << c.sinceCal;
        EXPECT_EQ(r.elapsed, c.want.elapsed) << c.sinceCal;
    }
    ElementBagData bag;
    bag.storedEarn.SetValue(4);
    // Setting calTime 800 s back, not to Now(), lets the unused time count towards the next item.
    OfflineRewardCalculator::Reset(bag, 800);
    EXPECT_EQ(bag.calTime.Value(), Now() - 800);
    EXPECT_EQ(bag.storedEarn.Value(), 0);
}

}  // namespace
}  // namespace homeland_test
