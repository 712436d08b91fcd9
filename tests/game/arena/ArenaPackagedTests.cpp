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
#include "engine/core/Transform.h"
#include "game/arena/ArenaGame.h"
#include "game/arena/ArenaLandBuilder.h"
#include "game/homeland/EleEntity.h"
#include "game/homeland/ElementGroupEntity.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/MapCreator.h"
#include "game/survival/IslandEntity.h"
#include "game/survival/MapEntity.h"
#include "game/survival/TileEntity.h"

namespace {

// Loads the athletes' behaviour tree from the packaged data and ticks it once for an athlete with
// no roster and no land. The condition has no crop to find, so the sequence fails at once instead
// of leaving a task running.
TEST(ArenaPackagedDataTest, TheAthletesTreeLoadsAndAthletesWithoutAFieldStand) {
    // The task types must be registered before Load, which creates them from the tree's data.
    arena_tasks::RegisterAll();
    auto* athlete = engine::GameObject::Create("athlete");
    auto* tree = athlete->AddComponent<engine::BehaviourTree>();
    tree->externalBehaviour = ArenaNpcBehavior::kName;
    athlete->AddComponent<ArenaNpcBehavior>(305, nullptr, nullptr, ArenaNpcBehavior::Harvest());
    auto* runner = athlete->AddComponent<engine::BehaviourTreeRunner>();
    ASSERT_TRUE(runner->Load());
    const auto tasks = runner->Tasks();
    ASSERT_EQ(tasks.size(), 3u);  // the sequence, then its two tasks
    // The task list keeps a place for the sequence as well, but it is null there because a
    // sequence is not a task object. The indexes of the real tasks therefore start at 1.
    EXPECT_EQ(tasks[0], nullptr);
    EXPECT_TRUE(dynamic_cast<CndArenaCropLeft*>(tasks[1]));
    EXPECT_TRUE(dynamic_cast<ActArenaHarvestCrop*>(tasks[2]));
    tree->EnableBehavior();
    EXPECT_EQ(runner->Tick(), engine::BehaviourStatus::Failure);  // no field: nothing to go to
    EXPECT_EQ(runner->RunningTask(), nullptr);
    engine::DestroyImmediate(athlete);
}

// Checks the packaged scene's root and then the athletes a roster builds from the packaged
// template, using a start response from the sandbox server.
TEST(ArenaPackagedDataTest, TheScenesRootAndTheAthletesComeFromThePackagedScene) {
    // Loading registers the scene and the athlete template under their names; the Instantiate
    // below and the roster depend on that.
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
    // The template is named before Init, because Init is what creates the characters.
    roster.SetAthleteTemplate(ArenaSceneRoot::kAthleteTemplate);
    roster.Init(resp);
    // Without this an empty roster would pass, as the loop below would check nothing.
    ASSERT_GT(roster.Npcs().Count(), 0);
    for (const auto& [key, npc] : roster.Npcs()) {
        ASSERT_TRUE(npc.Character) << key;
        EXPECT_EQ(npc.Character->Name(), npc.ModelKey);
        EXPECT_TRUE(npc.Character->GetComponent<engine::BehaviourTreeRunner>()) << key;
        ASSERT_TRUE(npc.Character->GetComponent<engine::Outline>()) << key;
        // The side is the index into the highlight profiles, so it must stay within that table.
        EXPECT_EQ(npc.Character->GetComponent<engine::Outline>()->profile,
                  ArenaNpcRoster::kHighlightProfiles[npc.Side]) << key;
        EXPECT_EQ(npc.Behaviour->externalBehaviour, ArenaNpcBehavior::kName);
        EXPECT_FALSE(npc.Behaviour->running) << "athletes stand until the battle begins";
    }
    roster.Release();
}

// The field's island, tile and crops are views of the packaged templates named by their model
// ids, at their configured places; a group's view hides its land icon; the stop clears them.
TEST(ArenaPackagedDataTest, TheFieldsViewsComeFromThePackagedTemplates) {
    ASSERT_TRUE(ArenaSceneRoot::LoadPackaged());
    // A copy of the sandbox's field, so the group set below changes this test's data only.
    auto resp = std::make_shared<response::ArenaBattleStartResp>(sandbox::game::ArenaServer::Field());
    auto& infos = *resp->mutable_mapdata()->mutable_landinfov2()->mutable_elementinfomap();
    for (int32_t e : {1, 2}) infos[e].set_groupid(101);  // one group of type 1
    ArenaLandBuilder builder(resp, {});
    // The land and the entity store come from the same builder, so their element ids agree when
    // the views are built.
    auto land = builder.BuildLandData();
    auto store = builder.BuildEntityStore();
    auto* scene = engine::Instantiate(ArenaBattleService::kScene);
    auto* creator = scene->GetComponentInChildren<MapCreator>(true);
    auto* map = scene->GetComponentInChildren<MapEntity>(true);
    ASSERT_TRUE(creator && map);
    ArenaGame::BuildMapViews(*creator, map, store.get(), *land);

    const auto& built = creator->LastBuild();
    ASSERT_EQ(built.islands.size(), 1u);
    ASSERT_EQ(built.tiles.size(), 1u);
    EXPECT_EQ(built.tiles[0].first, 1);
    // One view per element profile: an element whose template could not be found would make the
    // counts differ.
    ASSERT_EQ(built.elements.size(), size_t(land->ElementProfiles.Count()));
    for (const auto& [id, view] : built.elements) {
        const auto& profile = **land->ElementProfiles.Find(id);
        EXPECT_EQ(view->id, id);
        // An instantiated view carries the template's name with "(Clone)" added, so the name
        // proves which template was used.
        EXPECT_EQ(view->GetGameObject()->Name(), *profile.attr->modelId + "(Clone)") << id;
        // The expected place comes from the same conversion the creator offers, the configured
        // position together with the land's scale factor.
        EXPECT_EQ(view->GetTransform()->Position(), MapCreator::WorldPosition(profile.basic->worldPos, land->ScaleFactor)) << id;
    }
    EXPECT_EQ(map->eleEntities.size(), built.elements.size());
    EXPECT_EQ(store->MapEntity, map->GetGameObject());
    ASSERT_EQ(built.groups.size(), 1u);
    // Elements 1 and 2 were both put in group 101, so the single group holds two entities.
    EXPECT_EQ(built.groups[0].second->entities.size(), 2u);
    engine::Transform* icon = built.groups[0].second->GetTransform()->Find(ArenaGame::kGroupLandIcon);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->GetGameObject()->ActiveSelf());

    // Clear must also empty the map's own lists, which would otherwise keep entries for views that
    // are gone. It is checked before the scene is destroyed.
    creator->Clear();
    EXPECT_TRUE(map->eleEntities.empty());
    EXPECT_TRUE(map->islandEntities.empty());
    engine::DestroyImmediate(scene);
}

TEST(ArenaPackagedDataTest, WithoutThePackagedSceneTheBattleDoesNotStart) {
    const auto empty = std::filesystem::temp_directory_path() / "arena_no_assets";
    // Creating a directory that already exists is no error, so the test can run again on the same
    // machine.
    std::filesystem::create_directories(empty);
    engine::Paths::SetResourcesPath(empty.string());
    // The scene is read once: forget what an earlier test loaded.
    engine::UnregisterTemplate(ArenaBattleService::kScene);
    engine::UnregisterTemplate(ArenaSceneRoot::kAthleteTemplate);
    EXPECT_FALSE(ArenaSceneRoot::LoadPackaged());
    EXPECT_FALSE(ArenaSceneRoot::Register());
    engine::Paths::SetResourcesPath("");
    // The last load succeeds after the two failures, so a failed attempt is not remembered. It
    // also registers the templates again for tests that run later.
    EXPECT_TRUE(ArenaSceneRoot::LoadPackaged());
}

}  // namespace
