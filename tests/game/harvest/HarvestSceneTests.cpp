// The harvest scene's root: a battle on entry, ticked by the frame loop, gone when left.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "game/classes1/harvestbattle/HarvestCoreMgr.h"
#include "game/classes1/harvestbattle/HarvestScene.h"
#include "game/classes1/harvestbattle/HarvesterRoster.h"
#include "game/features/audio/AudioController.h"

namespace {

// Runs one scene from entry to leaving: the battle exists between OnEnter and OnLeave, and the
// frame loop alone moves it on.
TEST(HarvestSceneTest, EnterStartsTickAdvancesLeaveQuits) {
    // The engine clock is shared by the whole process. It is put back after the inner block, when
    // the player with its manual clock is already destroyed.
    auto saved = engine::Time::ClockPtr();
    {
        engine::Player player(std::make_shared<engine::ManualClock>());
        HarvestSceneRoot::Seed = 4;
        auto* root = engine::GameObject::Create(HarvestSceneRoot::kRootName)->AddComponent<HarvestSceneRoot>();
        root->OnEnter();
        ASSERT_TRUE(root->Core());
        EXPECT_EQ(HarvestCoreMgr::Instance(), root->Core());
        EXPECT_EQ(root->Core()->StateMachine().Current(), HarvestGameState::CountDown);
        // 200 frames of 1/50 s make 4 s: past the 3 s countdown and far from the end of the
        // battle.
        for (int i = 0; i < 200; ++i) player.Tick(1.0f / 50);
        EXPECT_EQ(root->Core()->StateMachine().Current(), HarvestGameState::Battle);
        root->OnLeave();
        EXPECT_FALSE(root->Core());
        EXPECT_EQ(HarvestCoreMgr::Instance(), nullptr);
        EXPECT_EQ(HarvestSceneRoot::Current(), nullptr);
        // OnLeave ends the battle but leaves the component alive, so root may still be used up to
        // here; its object has to be destroyed separately.
        engine::DestroyImmediate(root->GetGameObject());
        // The seed is static and would otherwise fix the battles of later tests too.
        HarvestSceneRoot::Seed.reset();
    }
    engine::Time::SetClock(saved);
}

// While the scene runs, a new trailer and a level-up of the player's harvester sound for the
// player; an AI's are silent; once left, nothing reacts.
TEST(HarvestSceneTest, TrailersAndLevelUpsReachTheViewsWhileTheSceneRuns) {
    auto saved = engine::Time::ClockPtr();
    {
        engine::Player player(std::make_shared<engine::ManualClock>());
        HarvestSceneRoot::Seed = 4;
        auto* root = engine::GameObject::Create(HarvestSceneRoot::kRootName)->AddComponent<HarvestSceneRoot>();
        root->OnEnter();
        ASSERT_TRUE(root->Core());
        EXPECT_NE(HarvesterRoster::Current(), nullptr);
        auto sounds = [] {
            std::vector<std::string> names;
            for (const auto& s : AudioController::Instance().played) names.push_back(s.name);
            return names;
        };
        // Sounds played on entry are dropped, so the list holds just what the plants below cause.
        AudioController::Instance().played.clear();
        auto& harvesters = root->Core()->BattleData().Participants();
        const int32_t player1 = root->Core()->BattleData().PlayerId();
        for (auto& [id, e] : harvesters)
            if (id != player1) e->AddPlants(2101, 40);  // a trailer and a level for an AI: silent
        EXPECT_TRUE(sounds().empty());
        // Forty plants pass both marks at once: 25 complete a trailer and 35 reach level 2. The
        // trailer's sound comes first, then the level's.
        harvesters.at(player1)->AddPlants(2101, 40);
        EXPECT_EQ(sounds(), (std::vector<std::string>{"sfx_cut3", "Upgrade1"}));
        root->OnLeave();
        EXPECT_EQ(HarvesterRoster::Current(), nullptr);
        // These hooks are static, so one left set would call into a scene that is gone.
        EXPECT_FALSE(HarvesterEntity::OnBundle);
        EXPECT_FALSE(HarvesterEntity::OnLevelUp);
        engine::DestroyImmediate(root->GetGameObject());
        HarvestSceneRoot::Seed.reset();
    }
    engine::Time::SetClock(saved);
}

}  // namespace
