// The harvest scene's root: a battle on entry, ticked by the frame loop, gone when left.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "game/classes1/harvestbattle/HarvestCoreMgr.h"
#include "game/classes1/harvestbattle/HarvestScene.h"

namespace {

TEST(HarvestSceneTest, EnterStartsTickAdvancesLeaveQuits) {
    auto saved = engine::Time::ClockPtr();
    {
        engine::Player player(std::make_shared<engine::ManualClock>());
        HarvestSceneRoot::Seed = 4;
        auto* root = engine::GameObject::Create(HarvestSceneRoot::kRootName)->AddComponent<HarvestSceneRoot>();
        root->OnEnter();
        ASSERT_TRUE(root->Core());
        EXPECT_EQ(HarvestCoreMgr::Instance(), root->Core());
        EXPECT_EQ(root->Core()->StateMachine().Current(), HarvestGameState::CountDown);
        for (int i = 0; i < 200; ++i) player.Tick(1.0f / 50);
        EXPECT_EQ(root->Core()->StateMachine().Current(), HarvestGameState::Battle);
        root->OnLeave();
        EXPECT_FALSE(root->Core());
        EXPECT_EQ(HarvestCoreMgr::Instance(), nullptr);
        EXPECT_EQ(HarvestSceneRoot::Current(), nullptr);
        engine::DestroyImmediate(root->GetGameObject());
        HarvestSceneRoot::Seed.reset();
    }
    engine::Time::SetClock(saved);
}

}  // namespace
