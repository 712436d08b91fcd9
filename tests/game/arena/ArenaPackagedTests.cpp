// The arena's packaged data: the athletes' tree as the game loads it.
#include <gtest/gtest.h>

#include "engine/ai/BehaviourTree.h"
#include "engine/ai/BehaviourTreeRunner.h"
#include "engine/core/GameObject.h"
#include "game/homeland/arena/ArenaNpcBehavior.h"
#include "game/homeland/arena/ArenaNpcTasks.h"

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

}  // namespace
