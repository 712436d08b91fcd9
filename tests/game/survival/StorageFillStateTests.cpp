// A storage building's fill, upgrade-ready and worker indicators.
#include <gtest/gtest.h>

#include "tests/game/homeland/HomelandFixture.h"
#include "engine/core/GameObject.h"
#include "game/survival/StorageFillState.h"
#include "game/survival/StorageStateSwitcher.h"
#include "model/Element.h"
#include "model/ElementConfig.h"

namespace homeland_test {
namespace {

constexpr int32_t kStore = 30, kWood = 201;
using L = StorageFillLevel;

// Counts the switches that reach the looks.
class CountingSwitcher : public StorageStateSwitcher {
public:
    int switches = 0;

protected:
    // The base runs first so that the looks really change; the count then tells how often a switch
    // got this far, which a repeated level must not do.
    void OnSwitched(int index) override {
        StorageStateSwitcher::OnSwitched(index);
        ++switches;
    }
};

// A switcher with its three fill looks and its two dots and effect, all hidden.
CountingSwitcher* MakeSwitcher() {
    // The looks are pushed in the order of the fill levels, because a level is cast to int and
    // used as the index: Empty is entry 0 and Half is entry 1. Everything starts hidden, so a
    // visible object in a test was shown by the code under test.
    auto* go = engine::GameObject::Create("Store");
    auto* s = go->AddComponent<CountingSwitcher>();
    for (const char* look : {"Empty", "Half", "Full"}) {
        auto* mesh = engine::GameObject::Create(look, go->GetTransform());
        mesh->SetActive(false);
        s->stateSwitcherVMs.push_back({mesh, {}});
    }
    s->upgradeEffect = engine::GameObject::Create("Effect", go->GetTransform());
    s->upgradeRedDot = engine::GameObject::Create("UpgradeDot", go->GetTransform());
    s->quickAssignRedDot = engine::GameObject::Create("AssignDot", go->GetTransform());
    for (auto* dot : {s->upgradeEffect, s->upgradeRedDot, s->quickAssignRedDot}) dot->SetActive(false);
    return s;
}

// The effect shows while either dot does; each dot follows its own call.
TEST(StorageStateSwitcherTest, TheEffectShowsWhileEitherDotShows) {
    // The rows run in turn on one switcher, so the last row also checks that both dots and the
    // effect go away again after all of them were shown.
    struct Case {
        bool upgrade, assign;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}, {false, false}};
    auto* s = MakeSwitcher();
    EXPECT_EQ(s->UpgradeRedDot(), s->upgradeRedDot);
    for (const auto& c : cases) {
        s->SetUpgradeDot(c.upgrade);
        s->SetQuickAssignDot(c.assign);
        EXPECT_EQ(s->upgradeShown, c.upgrade);
        EXPECT_EQ(s->quickAssignShown, c.assign);
        EXPECT_EQ(s->upgradeRedDot->ActiveSelf(), c.upgrade);
        EXPECT_EQ(s->quickAssignRedDot->ActiveSelf(), c.assign);
        EXPECT_EQ(s->upgradeEffect->ActiveSelf(), c.upgrade || c.assign) << c.upgrade << c.assign;
    }
    // Hiding one dot keeps the effect for the other.
    s->SetUpgradeDot(true);
    s->SetQuickAssignDot(true);
    s->SetUpgradeDot(false);
    EXPECT_TRUE(s->upgradeEffect->ActiveSelf());
    engine::DestroyImmediate(s->GetGameObject());
}

// A switcher without its objects still keeps its flags.
TEST(StorageStateSwitcherTest, MissingObjectsAreSkipped) {
    // With no looks to pick from, SwitchTo(1) leaves the current index at 0, and the dot's flag is
    // set although there is no dot object.
    auto* s = engine::GameObject::Create("Bare")->AddComponent<StorageStateSwitcher>();
    s->SetQuickAssignDot(true);
    EXPECT_TRUE(s->quickAssignShown);
    s->SwitchTo(1);  // no looks
    EXPECT_EQ(s->Current(), 0);
    engine::DestroyImmediate(s->GetGameObject());
}

// Half starts at exactly 50 percent and Full at exactly 100, with no rounding up: 9999 of 10000 is
// still Half and 4999 is still Empty. A capacity of 0 is taken as 1, so 1 stored is Full, 0 stored
// is Empty and nothing is divided by zero.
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

// A storage element with a three-level profile, plus the state that drives a counting switcher
// from it.
class StorageFillStateTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        profile = AddProfile(kStore, 3);
        profile->attr->capability = 1;
        profile->attr->level = std::make_shared<::Core::Model::WorldV2::ElementConfig::LevelInfo>();
        for (int lv = 1; lv <= 3; ++lv) {
            auto cfg = std::make_shared<ElementLevelCfg>();
            cfg->lv = lv;
            cfg->duration = 10;
            // Each level asks for the same 40 wood, so the expected cost is 40 whichever level is
            // read.
            cfg->requiredItems.Set(kWood, 40);
            profile->attr->level->levelV2.push_back(cfg);
        }
        element = AddElement(kStore, 1);
        switcher = MakeSwitcher();
        ElementDataProfile data;
        data.basic = element;
        state = std::make_unique<StorageFillState>(data, profile, switcher);
    }
    std::shared_ptr<ElementInfoProfile> profile;
    std::shared_ptr<ElementData> element;
    // The state was given a raw pointer to the switcher, so it goes first, then the switcher's
    // object, and the base fixture last.
    void TearDown() override {
        state.reset();
        engine::DestroyImmediate(switcher->GetGameObject());
        HomelandFixture::TearDown();
    }
    CountingSwitcher* switcher = nullptr;
    std::unique_ptr<StorageFillState> state;
};

// 10 and 20 of 100 are both Empty, so two calls make one switch. The first call has to switch even
// though Empty is index 0, or its look would stay hidden. 60 of 100 then moves to Half.
TEST_F(StorageFillStateTest, TheSameLevelSwitchesOnce) {
    state->ApplyFill(10, 100);
    state->ApplyFill(20, 100);
    EXPECT_EQ(switcher->switches, 1);
    EXPECT_EQ(switcher->Current(), static_cast<int>(L::Empty));
    EXPECT_TRUE(switcher->stateSwitcherVMs[0].mesh->ActiveSelf());
    state->ApplyFill(60, 100);
    EXPECT_EQ(switcher->switches, 2);
    EXPECT_EQ(state->LastLevel(), L::Half);
    EXPECT_EQ(switcher->Current(), static_cast<int>(L::Half));
    EXPECT_TRUE(switcher->stateSwitcherVMs[1].mesh->ActiveSelf());
}

// Stock and invested items add up against the cost of 40: 30 in stock is too little, and 30 plus
// 10 invested just reaches it. The costs have to be refreshed before readiness is checked against
// them.
TEST_F(StorageFillStateTest, UpgradeReadyCountsStockAndInvestmentAndHidesWhileUpgrading) {
    state->RefreshCosts();
    ASSERT_EQ(state->UpgradeCosts().size(), 1u);
    EXPECT_EQ(state->UpgradeCosts()[0].count(), 40);
    Give(kWood, 30);
    state->RefreshUpgradeReady();
    EXPECT_FALSE(switcher->upgradeShown);
    element->levelStage->investedResMap.SetItem(kWood, 10);
    state->RefreshUpgradeReady();
    EXPECT_TRUE(switcher->upgradeShown);
    // The cost is still covered here, so it is the end time in the future alone that hides the
    // dot.
    element->levelStage->endTime.SetValue(Now() + 100);  // an upgrade runs
    state->RefreshUpgradeReady();
    EXPECT_FALSE(switcher->upgradeShown);
}

// RefreshUpgradeReady is not called here, so the dot can only appear through the subscription.
// After Unsubscribe the stock drops to 0 and the dot keeps its last state.
TEST_F(StorageFillStateTest, ChangesOfTheItemsRefreshWhileSubscribed) {
    state->RefreshCosts();
    state->Subscribe();
    Give(kWood, 40);
    EXPECT_TRUE(switcher->upgradeShown);
    state->Unsubscribe();
    ItemStorageOps::SetCount(*base_, kWood, 0);
    EXPECT_TRUE(switcher->upgradeShown);  // no longer watched
}

}  // namespace
}  // namespace homeland_test
