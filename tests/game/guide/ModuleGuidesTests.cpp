// Module guides: when a guide's step may start, and how a running guide blocks another.
#include <gtest/gtest.h>

#include "game/classes3/ConditionService.h"
#include "game/classes3/guide/ModuleGuides.h"
#include "game/classes3/services/GameData.h"
#include "model/Component.h"
#include "model/Social.h"
#include "model/UserData.h"

namespace {

namespace G = ::Core::Model::ModuleGuide;

class ModuleGuidesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameData::Reset();
        ModuleGuides::Reset();
        ModuleUnlock::ModuleGuideConfig = std::make_shared<G::ModuleGuideCfgBundle>();
        // Guide 9 starts only under a condition that never holds.
        auto locked = std::make_shared<G::GuideConfig>();
        locked->guideId = 9;
        auto never = std::make_shared<ConditionService::Condition>();
        never->Key = "no_such_kind";
        locked->unlockCondition = ConditionService::ConditionList{never};
        ModuleUnlock::ModuleGuideConfig->guideCfg.Set(9, locked);
    }
    void TearDown() override {
        ModuleUnlock::ModuleGuideConfig.reset();
        ModuleGuides::Reset();
        GameData::Reset();
    }
    G::ModuleGuideDataBundle& Data() { return *GuideKit::GetData(); }
};

TEST_F(ModuleGuidesTest, WhichStepsRun) {
    int called = 0;
    EXPECT_TRUE(ModuleGuides::TryShow(23, 1, [&] { ++called; }));  // no conditions configured
    EXPECT_EQ(called, 1);                                         // no guide view: the step ends at once
    EXPECT_FALSE(ModuleGuides::TryShow(9, 1));                      // its start condition does not hold
    EXPECT_FALSE(ModuleGuides::TryShow(23, 3));                     // not right after the saved step
    Data().guideProgress.SetItem(23, 2);
    EXPECT_TRUE(ModuleGuides::TryShow(23, 3));
    EXPECT_FALSE(ModuleGuides::TryShow(29, 1));  // guide 23 has begun and is not finished
    Data().guideState.SetItem(23, 1);
    EXPECT_TRUE(GuideKit::IsFinished(23));
    EXPECT_FALSE(ModuleGuides::TryShow(23, 3));  // finished
    EXPECT_TRUE(ModuleGuides::TryShow(29, 1));
    EXPECT_FALSE(ModuleGuides::TryShow(0, 1));
    EXPECT_EQ(ModuleGuides::Shown, (std::vector<std::pair<int32_t, int32_t>>{{23, 1}, {23, 3}, {29, 1}}));
    EXPECT_EQ(called, 1);
}

TEST_F(ModuleGuidesTest, AShowingStepBlocksOtherGuidesUntilItEnds) {
    ModuleGuides::Done end;
    ModuleGuides::ShowStep = [&](int32_t, int32_t, ModuleGuides::Done done) { end = std::move(done); };
    bool finished = false;
    ASSERT_TRUE(ModuleGuides::TryShow(22, 1, [&] { finished = true; }));
    EXPECT_EQ(ModuleGuides::Running(), 22);
    EXPECT_FALSE(ModuleGuides::TryShow(29, 1));
    EXPECT_FALSE(finished);
    ASSERT_TRUE(end);
    end();
    EXPECT_TRUE(finished);
    EXPECT_EQ(ModuleGuides::Running(), 0);
    EXPECT_TRUE(ModuleGuides::TryShow(29, 1));
}

}  // namespace
