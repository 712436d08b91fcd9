/*
 * Checks how a cost is paid from the bag and how a shortfall is turned into gems. Conversion
 * prices the missing amount along the intervals of a formula; settlement then compares the total
 * with what is held, and either takes everything and records it in invested or leaves both alone.
 */
#include <gtest/gtest.h>

#include "game/homeland/CostSettlement.h"
#include "game/items/ItemConversion.h"
#include "game/homeland/HomelandFixture.h"

namespace homeland_test {
namespace {

constexpr int32_t kWood = 201;
constexpr int32_t kStone = 301;
constexpr int32_t kGem = 501;  // the conversion currency

class CostTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        // Each interval runs from one amount to another and from one price to another. 95 wood
        // lies in the first: 95 / 100 * 10 = 9.5, rounded up to 10. 150 gives 10 + 50 / 100 * 20 =
        // 20, and 250 continues the last slope to 40.
        AddFormula(kWood, kGem, {{0, 100, 0, 10}, {100, 200, 10, 30}});
    }
    // The callbacks ignore the payer and work on the player's bag. invested points at the
    // fixture's map, so it gathers the entries of successive settlements.
    ResourceCost Cost(engine::Dictionary<int32_t, int64_t> required) {
        ResourceCost c;
        c.payerId = kPlayer;
        c.required = std::move(required);
        c.invested = &invested;
        c.GetHeld = [this](int32_t, int32_t key) { return Held(key); };
        c.Remove = [this](int32_t, int32_t key, int64_t n) { ItemStorageOps::Remove(*base_, key, n); };
        return c;
    }
    google::protobuf::Map<int32_t, int64_t> invested;
};

TEST_F(CostTest, IntervalConversion) {
    struct Case {
        int64_t amount;
        int64_t cost;
    } cases[] = {{1, 1}, {95, 10}, {0, 0}, {100, 10}, {150, 20}, {250, 40}};  // 100: the next interval; 250: the last
    for (const auto& c : cases) {
        int32_t currency = 0;
        int64_t cost = -1;
        ASSERT_TRUE(ItemConversion::TryConvert(kWood, c.amount, currency, cost)) << c.amount;
        EXPECT_EQ(currency, kGem);
        EXPECT_EQ(cost, c.cost) << c.amount;
    }
    // Starts at 7 to show that a refused conversion still writes zeros to both.
    int32_t currency = 7;
    int64_t cost = 7;
    EXPECT_FALSE(ItemConversion::TryConvert(kStone, 5, currency, cost));
    EXPECT_EQ(currency, 0);
    EXPECT_EQ(cost, 0);
}

TEST_F(CostTest, DegenerateIntervalPricesNothing) {
    // The interval has no width, so no slope can be computed from it.
    AddFormula(kStone, kGem, {{5, 5, 0, 0}});
    int32_t currency;
    int64_t cost;
    EXPECT_FALSE(ItemConversion::TryConvert(kStone, 5, currency, cost));
}

TEST_F(CostTest, AllHeldStillAppliesAZeroCurrencyEntry) {
    Give(kWood, 50);
    Give(kGem, 3);
    auto cost = Cost({{kWood, 40}});
    engine::Dictionary<int32_t, int64_t> converted;
    ASSERT_TRUE(CostSettlement::TrySettle(cost, converted));
    EXPECT_EQ(converted.GetValueOrDefault(kGem, -1), 0);
    EXPECT_EQ(Held(kWood), 10);
    EXPECT_EQ(Held(kGem), 3);
    EXPECT_EQ(invested[kWood], 40);
    EXPECT_EQ(invested.count(kGem), 1u);
    EXPECT_EQ(invested[kGem], 0);
}

TEST_F(CostTest, ShortfallIsConvertedAndAnItemWithoutFormulaIsFree) {
    Give(kWood, 5);
    Give(kGem, 10);
    auto cost = Cost({{kWood, 100}, {kStone, 4}});
    engine::Dictionary<int32_t, int64_t> converted;
    ASSERT_TRUE(CostSettlement::TrySettle(cost, converted));
    // The 4 stones have no formula, so they add nothing to the price and are recorded as 0.
    EXPECT_EQ(converted.GetValueOrDefault(kGem, 0), 10);  // 95 wood -> 10 gems
    EXPECT_EQ(Held(kWood), 0);
    EXPECT_EQ(Held(kGem), 0);
    EXPECT_EQ(invested[kWood], 5);
    EXPECT_EQ(invested[kStone], 0);
    EXPECT_EQ(invested[kGem], 10);
}

TEST_F(CostTest, TooLittleCurrencyChangesNothing) {
    Give(kWood, 5);
    Give(kGem, 9);
    auto cost = Cost({{kWood, 100}});
    engine::Dictionary<int32_t, int64_t> converted;
    EXPECT_FALSE(CostSettlement::TrySettle(cost, converted));
    // The price is reported even though the settlement fails; the bag and invested stay as they
    // were.
    EXPECT_EQ(converted.GetValueOrDefault(kGem, 0), 10);
    EXPECT_EQ(Held(kWood), 5);
    EXPECT_EQ(Held(kGem), 9);
    EXPECT_TRUE(invested.empty());
}

TEST_F(CostTest, CurrencyAlsoRequiredIsTestedOnItsSum) {
    // 10 gems held; 6 gems required from stock and 10 more for the wood shortfall.
    Give(kGem, 10);
    auto cost = Cost({{kGem, 6}, {kWood, 95}});
    engine::Dictionary<int32_t, int64_t> converted;
    EXPECT_FALSE(CostSettlement::TrySettle(cost, converted));
    EXPECT_EQ(Held(kGem), 10);
    EXPECT_TRUE(invested.empty());
    Give(kGem, 6);
    auto again = Cost({{kGem, 6}, {kWood, 95}});
    ASSERT_TRUE(CostSettlement::TrySettle(again, converted));
    EXPECT_EQ(Held(kGem), 0);
    // 6 gems paid as a requirement and 10 for the wood meet in one entry.
    EXPECT_EQ(invested[kGem], 16);
}

}  // namespace
}  // namespace homeland_test
