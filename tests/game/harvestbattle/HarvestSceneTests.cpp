// The harvest scene's root: a battle on entry, ticked by the frame loop, gone when left.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "game/harvestbattle/CsvDataModelLoader.h"
#include "game/harvestbattle/ui/HarvestCoreMgr.h"
#include "game/harvestbattle/ui/HarvestScene.h"
#include "game/harvestbattle/ui/HarvesterRoster.h"
#include "game/kit/AudioController.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "tests/engine/io/TempFolder.h"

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
            for (const auto& s : AudioController::Instance().played) names.emplace_back(s.name);
            return names;
        };
        AudioController::Instance().played.clear();
        auto& harvesters = root->Core()->BattleData().Participants();
        const int32_t player1 = root->Core()->BattleData().PlayerId();
        for (auto& [id, e] : harvesters)
            if (id != player1) e->AddPlants(2101, 40);  // a trailer and a level for an AI: silent
        EXPECT_TRUE(sounds().empty());
        harvesters.at(player1)->AddPlants(2101, 40);
        EXPECT_EQ(sounds(), (std::vector<std::string>{"sfx_cut3", "Upgrade1"}));
        root->OnLeave();
        EXPECT_EQ(HarvesterRoster::Current(), nullptr);
        EXPECT_FALSE(HarvesterEntity::OnBundle);
        EXPECT_FALSE(HarvesterEntity::OnLevelUp);
        engine::DestroyImmediate(root->GetGameObject());
        HarvestSceneRoot::Seed.reset();
    }
    engine::Time::SetClock(saved);
}

// A map whose area table or layout is missing or broken: StartBattle names it and starts nothing;
// the scene then goes back to the land.
TEST(HarvestSceneTest, AMapThatCannotLoadStartsNothingAndTheSceneReturnsToTheLand) {
    const std::string tablePath = CsvDataModelLoader::HarvestMapPath(3);
    const std::string layoutPath = "HarvestMap/HarvestMap_3";
    const auto table = engine::Resources::LoadText(tablePath);
    const auto layout = engine::Resources::LoadText(layoutPath);
    ASSERT_TRUE(table && layout);
    iotest::TempFolder folder;
    engine::Directory::Create(folder / "CsvDataModel");
    engine::Directory::Create(folder / "HarvestMap");
    engine::Paths::SetResourcesPath(folder.path());
    const struct {
        const char* name;
        std::optional<std::string> table, layout;
        std::string logged;
    } cases[] = {
        {"no area table", std::nullopt, layout, tablePath},
        {"no layout", table, std::nullopt, layoutPath},
        {"a layout that is not JSON", table, "{ not json", "no areas or no layout"},
        {"an area table without rows", "[]", layout, "no areas or no layout"},
    };
    for (const auto& c : cases) {
        engine::File::Delete(folder / (tablePath + ".json"));
        engine::File::Delete(folder / (layoutPath + ".json"));
        if (c.table) engine::File::WriteAllText(folder / (tablePath + ".json"), *c.table);
        if (c.layout) engine::File::WriteAllText(folder / (layoutPath + ".json"), *c.layout);
        engine::LogCapture log;
        HarvestCoreMgr core(3);
        EXPECT_FALSE(core.StartBattle(3)) << c.name;
        EXPECT_EQ(core.StateMachine().Current(), HarvestGameState::None) << c.name;
        EXPECT_TRUE(core.BattleData().Participants().empty()) << c.name;
        EXPECT_TRUE(core.Field().Views().empty()) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << c.name;
    }

    auto saved = engine::Time::ClockPtr();
    {
        engine::Player player(std::make_shared<engine::ManualClock>());
        int landed = 0;
        HarvestSettlementDialog::EnterLandScene = [&](HarvestSettlementDialog::SceneDone done) {
            ++landed;
            done("");
        };
        HarvestSceneRoot::Seed = 4;
        auto* root = engine::GameObject::Create(HarvestSceneRoot::kRootName)->AddComponent<HarvestSceneRoot>();
        root->OnEnter();
        EXPECT_FALSE(root->Core());
        EXPECT_EQ(HarvestCoreMgr::Instance(), nullptr);
        EXPECT_EQ(landed, 1);
        for (int i = 0; i < 50; ++i) player.Tick(1.0f / 50);  // nothing of a battle runs
        root->OnLeave();
        engine::DestroyImmediate(root->GetGameObject());
        HarvestSceneRoot::Seed.reset();
        HarvestSettlementDialog::EnterLandScene = nullptr;
    }
    engine::Time::SetClock(saved);
    engine::Paths::SetResourcesPath("");
}

}  // namespace
