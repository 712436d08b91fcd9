// The arena's packaged data as the game loads it: the scene's root, the athletes' template and
// their tree.
#include <gtest/gtest.h>

#include "engine/ai/BehaviourTree.h"
#include "engine/ai/BehaviourTreeRunner.h"
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/io/Paths.h"
#include "engine/render/RecordedEffects.h"
#include "game/arena/ui/ArenaBattleService.h"
#include "game/arena/ArenaNpcRoster.h"
#include "game/arena/ArenaNpcBehavior.h"
#include "game/arena/ArenaNpcTasks.h"
#include "game/arena/ui/ArenaScene.h"
#include "game/arena/ui/ArenaBattleMainUI.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "sandbox/game/ArenaServer.h"

namespace {

TEST(ArenaPackagedDataTest, TheAthletesTreeLoadsAndAthletesWithoutAFieldStand) {
    arena_tasks::RegisterAll();
    auto* athlete = engine::GameObject::Create("athlete");
    auto* tree = athlete->AddComponent<engine::BehaviourTree>();
    tree->externalBehaviour = ArenaNpcBehavior::kName;
    athlete->AddComponent<ArenaNpcBehavior>(305, nullptr, nullptr, ArenaNpcBehavior::Harvest());
    auto* runner = athlete->AddComponent<engine::BehaviourTreeRunner>();
    ASSERT_TRUE(runner->Load());
    const auto tasks = runner->Tasks();
    ASSERT_EQ(tasks.size(), 3u);  // the sequence, then its two tasks
    EXPECT_EQ(tasks[0], nullptr);
    EXPECT_TRUE(dynamic_cast<CndArenaCropLeft*>(tasks[1]));
    EXPECT_TRUE(dynamic_cast<ActArenaHarvestCrop*>(tasks[2]));
    tree->EnableBehavior();
    EXPECT_EQ(runner->Tick(), engine::BehaviourStatus::Failure);  // no field: nothing to go to
    EXPECT_EQ(runner->RunningTask(), nullptr);
    engine::DestroyImmediate(athlete);
}

TEST(ArenaPackagedDataTest, TheScenesRootAndTheAthletesComeFromThePackagedScene) {
    ASSERT_TRUE(ArenaSceneRoot::LoadPackaged());
    auto* root = engine::Instantiate(ArenaBattleService::kScene);
    EXPECT_TRUE(root->GetComponent<ArenaSceneRoot>());
    EXPECT_TRUE(root->GetComponent<ArenaBattleMainUI>());
    engine::DestroyImmediate(root);

    sandbox::game::ArenaServer server;
    request::ArenaBattleStartReq req;
    req.set_otherid("901");
    response::ArenaBattleStartResp resp;
    ASSERT_TRUE(resp.ParseFromString(server.Handle("op", "arena.battle.start", req.SerializeAsString()).messages.at(0).data()));
    ArenaNpcRoster roster;
    roster.SetAthleteTemplate(ArenaSceneRoot::kAthleteTemplate);
    roster.Init(resp);
    ASSERT_GT(roster.Npcs().Count(), 0);
    for (const auto& [key, npc] : roster.Npcs()) {
        ASSERT_TRUE(npc.Character) << key;
        EXPECT_EQ(npc.Character->Name(), npc.ModelKey);
        EXPECT_TRUE(npc.Character->GetComponent<engine::BehaviourTreeRunner>()) << key;
        ASSERT_TRUE(npc.Character->GetComponent<engine::Outline>()) << key;
        EXPECT_EQ(npc.Character->GetComponent<engine::Outline>()->profile,
                  ArenaNpcRoster::kHighlightProfiles[npc.Side]) << key;
        EXPECT_EQ(npc.Behaviour->externalBehaviour, ArenaNpcBehavior::kName);
        EXPECT_FALSE(npc.Behaviour->running) << "athletes stand until the battle begins";
    }
    roster.Release();
}

TEST(ArenaPackagedDataTest, WithoutThePackagedSceneTheBattleDoesNotStart) {
    const auto empty = std::filesystem::temp_directory_path() / "arena_no_assets";
    std::filesystem::create_directories(empty);
    engine::Paths::SetResourcesPath(empty.string());
    // The scene is read once: forget what an earlier test loaded.
    engine::UnregisterTemplate(ArenaBattleService::kScene);
    engine::UnregisterTemplate(ArenaSceneRoot::kAthleteTemplate);
    EXPECT_FALSE(ArenaSceneRoot::LoadPackaged());
    EXPECT_FALSE(ArenaSceneRoot::Register());
    engine::Paths::SetResourcesPath("");
    EXPECT_TRUE(ArenaSceneRoot::LoadPackaged());
}

}  // namespace
