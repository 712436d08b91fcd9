/*
 * Covers raising a building's level: paying, starting, waiting and finishing. Invest moves held
 * items into the element, TryStartUpgrade turns a full investment into an end time and a timer,
 * and that timer, a speed-up or loading after the end raises the level. TryPayAndStartUpgrade
 * joins payment and start, converting what is short into gems. The fixture connects storage and
 * timers through callbacks, so the tests can compare stock, invested amounts, end time and level.
 */
#include <gtest/gtest.h>

#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementStorageLogic.h"
#include "game/homeland/ElementUpgradeLogic.h"
#include "game/homeland/TimerService.h"
#include "game/homeland/HomelandFixture.h"
#include "protocol/model/ItemKey.h"

namespace homeland_test {
namespace {

constexpr int32_t kWood = 201;
constexpr int32_t kGem = 501;
constexpr int32_t kBuilding = 107;

class UpgradeTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        profile = AddProfile(kBuilding, 7);
        profile->attr->capability = 1;
        profile->attr->tags = {"house"};
        profile->attr->level = std::make_shared<::Core::Model::WorldV2::ElementConfig::LevelInfo>();
        for (int lv = 1; lv <= 3; ++lv) {
            auto cfg = std::make_shared<ElementLevelCfg>();
            cfg->lv = lv;
            cfg->duration = 60;
            // Levels 1 and 2 carry a price of 10 wood and the last entry has none. The building
            // starts at level 1.
            if (lv < 3) cfg->requiredItems.Set(kWood, 10);
            profile->attr->level->levelV2.push_back(cfg);
        }
        element = AddElement(kBuilding, 1);
        upgrades.Access.Timers = &timers;
        upgrades.Access.GetHeld = [this](int32_t o, int32_t k) { return storages.GetHeld(o, k); };
        upgrades.Access.Remove = [this](int32_t o, int32_t k, int64_t n) { storages.Remove(o, k, n); };
        upgrades.Access.OnLevelChanged = [this](int32_t id) { levelled.push_back(id); };
    }
    int32_t Level() const { return element->levelStage->lv.Value(); }

    // The upgrade logic keeps a pointer to this service, so it is declared first and therefore
    // destroyed last.
    TimerService timers;
    ElementStorageLogic storages;
    ElementUpgradeLogic upgrades;
    std::shared_ptr<ElementInfoProfile> profile;
    std::shared_ptr<ElementData> element;
    google::protobuf::Map<int32_t, int64_t> invest;
    std::vector<int32_t> levelled;
};

TEST_F(UpgradeTest, CostReductionRoundsUp) {
    struct Case {
        float reduction;
        // A reduction of 0.25 leaves 7.5 of 10 wood, charged as 8. At 1.0 the item stays in the
        // list with a count of 0.
        int64_t cost;
    } cases[] = {{0.0f, 10}, {0.25f, 8}, {1.0f, 0}};
    for (const auto& c : cases) {
        detail_->Buffs->elementUpgrade->reduceCostPer.SetItem("house", c.reduction);
        auto cost = ElementDataExtensions::UpgradeCost(*profile, *profile->attr->level->levelV2[0]);
        ASSERT_EQ(cost.size(), 1u);
        EXPECT_EQ(cost[0].count(), c.cost) << c.reduction;
    }
}

TEST_F(UpgradeTest, StateAndCapability) {
    UpgradeState state;
    ASSERT_TRUE(ElementDataExtensions::TryGetUpgradeState(*element, state));
    EXPECT_EQ(state, UpgradeState::Idle);
    element->levelStage->lv.SetValue(3);
    ElementDataExtensions::TryGetUpgradeState(*element, state);
    EXPECT_EQ(state, UpgradeState::LastLevel);
    ElementAttrInfo attr;
    // Just bit 5 is set, which the product capability matches and the crafting one does not.
    attr.capability = 0b100000;
    EXPECT_TRUE(ElementDataExtensions::HasCapability(attr, public_::Capability_Product));
    EXPECT_FALSE(ElementDataExtensions::HasCapability(attr, public_::Capability_Crafting));
}

TEST_F(UpgradeTest, InvestStartAndCompleteOnTimer) {
    Give(kWood, 10);
    invest[kWood] = 10;
    ASSERT_TRUE(upgrades.Invest(kPlayer, *profile, element, &invest));
    ASSERT_TRUE(upgrades.TryStartUpgrade(profile, element));
    EXPECT_EQ(element->levelStage->endTime.Value(), Now() + 60);
    // Starting consumes the investment, so the next level begins from zero.
    EXPECT_EQ(element->levelStage->investedResMap.Count(), 0);
    EXPECT_TRUE(timers.Contains("element_upgrade_107"));
    clock_->Advance(0);
    // The loop passes once per second, so one second beyond the 60 second duration leaves room for
    // the pass that finds the timer due.
    Run(61.0f);
    EXPECT_EQ(Level(), 2);
    // An end time of 0 marks that no upgrade is in progress.
    EXPECT_EQ(element->levelStage->endTime.Value(), 0);
    EXPECT_EQ(levelled, std::vector<int32_t>{kBuilding});
}

TEST_F(UpgradeTest, InvestTakesOnlyWhatIsHeld) {
    Give(kWood, 4);
    invest[kWood] = 10;
    ASSERT_TRUE(upgrades.Invest(kPlayer, *profile, element, &invest));
    EXPECT_EQ(element->levelStage->investedResMap.GetValueOrDefault(kWood, 0), 4);
    EXPECT_EQ(invest.at(kWood), 4);
    // Four of 10 wood are in, so the start is refused but the investment stays for a later top-up.
    EXPECT_FALSE(upgrades.TryStartUpgrade(profile, element));
    google::protobuf::Map<int32_t, int64_t> none;
    none[kWood] = 10;
    EXPECT_FALSE(upgrades.Invest(kPlayer, *profile, element, &none));  // nothing left to take
    EXPECT_EQ(element->levelStage->investedResMap.GetValueOrDefault(kWood, 0), 4);
}

TEST_F(UpgradeTest, InvestAtLastLevelInvestsNothing) {
    element->levelStage->lv.SetValue(3);
    Give(kWood, 10);
    invest[kWood] = 10;
    EXPECT_FALSE(upgrades.Invest(kPlayer, *profile, element, &invest));
    EXPECT_EQ(Held(kWood), 10);
}

TEST_F(UpgradeTest, PastEndAtLoadCompletesWithoutTimer) {
    // An end time 5 seconds in the past stands for an upgrade that ran out while the game was
    // closed. InitElement finishes it directly, without waiting for a pass.
    element->levelStage->endTime.SetValue(static_cast<int32_t>(Now() - 5));
    upgrades.InitElement(kBuilding);
    EXPECT_EQ(Level(), 2);
    EXPECT_FALSE(timers.Contains("element_upgrade_107"));
}

TEST_F(UpgradeTest, FillStartTakesStockThenConverts) {
    AddFormula(kWood, kGem, {{0, 100, 0, 10}});
    Give(kWood, 4);
    Give(kGem, 1);
    // The map starts empty and is filled with what was paid: 4 wood from stock, then 1 gem for the
    // missing 6, since 0.6 is rounded up.
    ASSERT_TRUE(upgrades.TryPayAndStartUpgrade(kPlayer, profile, element, &invest));
    EXPECT_EQ(Held(kWood), 0);
    EXPECT_EQ(Held(kGem), 0);
    EXPECT_EQ(invest.at(kWood), 4);
    EXPECT_EQ(invest.at(kGem), 1);
    EXPECT_NE(element->levelStage->endTime.Value(), 0);
}

TEST_F(UpgradeTest, FillStartShortOfCurrencyTakesNothing) {
    AddFormula(kWood, kGem, {{0, 100, 0, 10}});
    Give(kWood, 4);
    // Unlike Invest, this call is all or nothing: the gem is missing, so the 4 wood are not
    // touched either.
    EXPECT_FALSE(upgrades.TryPayAndStartUpgrade(kPlayer, profile, element, &invest));
    EXPECT_EQ(Held(kWood), 4);
    EXPECT_TRUE(invest.empty());
    EXPECT_EQ(element->levelStage->endTime.Value(), 0);
}

TEST_F(UpgradeTest, SpeedUpNeedsTheWholePrice) {
    AddFormula(ElementDataExtensions::TimeItemKey, kGem, {{0, 3600, 0, 60}});  // a gem a minute
    Give(kWood, 10);
    invest[kWood] = 10;
    ASSERT_TRUE(upgrades.Invest(kPlayer, *profile, element, &invest));
    ASSERT_TRUE(upgrades.TryStartUpgrade(profile, element));
    public_::Item cost;
    Give(kGem, 0);
    EXPECT_FALSE(upgrades.TrySpeedUp(kPlayer, profile, element, cost));
    EXPECT_EQ(cost.count(), 0);
    EXPECT_EQ(Level(), 1);
    Give(kGem, 1);
    // The full 60 seconds remain, which cost 1 gem. Finishing early must also remove the pending
    // timer, or it would fire for an upgrade already done.
    ASSERT_TRUE(upgrades.TrySpeedUp(kPlayer, profile, element, cost));
    EXPECT_EQ(protocol::ItemKeyOf(cost), kGem);
    EXPECT_EQ(cost.count(), 1);
    EXPECT_EQ(Held(kGem), 0);
    EXPECT_EQ(Level(), 2);
    EXPECT_FALSE(timers.Contains("element_upgrade_107"));
}

}  // namespace
}  // namespace homeland_test
