/*
 * Drives one agent through CharacterPathfind on a small nav mesh and checks when a destination is
 * taken, ignored or out of reach. The fixture bakes two separate slabs of ground and stands the
 * agent on the left one. Tests give an order through pf, step the manual clock with Frames, then
 * read the outcome from pf or from the agent itself. A path ordered with SetDestination is pending
 * until frames have run, while CanReach answers at once.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Physics.h"
#include "game/survival/CharacterPathfind.h"

using engine::Vector3;

namespace {

class PathfindTest : public ::testing::Test {
protected:
    PathfindTest() {
        engine::Log::SetConsole(false);
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        auto* land = engine::GameObject::Create("land");
        // The slabs end at x -1 and x 1. No ground bridges the 2 units between them, so the right
        // slab cannot be walked to from the npc's start at x -8.
        Ground(land, -10, -5, -1, 5);
        Ground(land, 1, -5, 10, 5);
        auto* s = land->AddComponent<engine::NavSurface>();
        s->settings.agentRadius = 0.3f;
        EXPECT_TRUE(s->BuildNavMesh());
        auto* go = engine::GameObject::Create("npc");
        go->GetTransform()->SetPosition({-8, 0, 0});
        agent = go->AddComponent<engine::NavAgent>();
        agent->radius = 0.3f;
        agent->speed = 2;
        agent->acceleration = 100;
        pf = go->AddComponent<CharacterPathfind>();
    }
    ~PathfindTest() override {
        player.reset();
        engine::NavMesh::Clear();
        engine::Log::SetConsole(true);
    }
    static void Ground(engine::GameObject* parent, float x0, float z0, float x1, float z1) {
        auto* go = engine::GameObject::Create("g");
        go->GetTransform()->SetParent(parent->GetTransform());
        // The box is 1 high and centred at y -0.5, which puts its top at y 0, the height the npc
        // is placed at. For x from -10 to -1 the centre is -5.5 and the width 9.
        go->GetTransform()->SetPosition({(x0 + x1) / 2, -0.5f, (z0 + z1) / 2});
        go->AddComponent<engine::BoxCollider>()->size = {x1 - x0, 1, z1 - z0};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) player->Tick(1.0f / 60.0f);
    }
    std::unique_ptr<engine::Player> player;
    engine::NavAgent* agent = nullptr;
    CharacterPathfind* pf = nullptr;
};

TEST_F(PathfindTest, NearbyDestinationsAreIgnoredWhileMovingAndTakenAfterStop) {
    pf->SetDestination({-3, 0, 0});
    EXPECT_FALSE(pf->HasArrived());  // pending in this frame
    EXPECT_FALSE(pf->HasPath());
    Frames(10);
    EXPECT_TRUE(pf->HasPath());
    EXPECT_TRUE(pf->IsMoving());
    // Just 0.2 from the current goal, so the moving agent keeps its old z of 0. After Stop the
    // same point is accepted and the agent is released from its stopped state.
    pf->SetDestination({-3, 0, 0.2f});
    EXPECT_FLOAT_EQ(agent->destination().z, 0);
    pf->Stop();
    pf->SetDestination({-3, 0, 0.2f});
    EXPECT_FLOAT_EQ(agent->destination().z, 0.2f);
    EXPECT_FALSE(agent->isStopped());
    // The whole walk from x -8 to -3 is 5 units, 2.5 seconds at speed 2; 240 frames give 4
    // seconds.
    Frames(240);
    EXPECT_TRUE(pf->HasArrived());
    EXPECT_FALSE(pf->IsMoving());
}

TEST_F(PathfindTest, APartialPathCannotBeReached) {
    EXPECT_TRUE(pf->CanReach({-2, 0, 3}));
    EXPECT_FALSE(pf->CanReach({8, 0, 0}));
    pf->SetDestination({8, 0, 0});
    Frames(1);
    EXPECT_FALSE(pf->IsPathComplete());
}

TEST_F(PathfindTest, SwitchingTheAgentOffAndOnResumes) {
    pf->SetDestination({-3, 0, 0});
    Frames(5);
    pf->SetAgentState(false, true);
    EXPECT_FALSE(agent->IsActiveAndEnabled());
    const float x = agent->GetTransform()->Position().x;
    Frames(5);
    EXPECT_EQ(agent->GetTransform()->Position().x, x);
    pf->SetAgentState(true, false);
    EXPECT_TRUE(agent->IsActiveAndEnabled());
    Frames(5);
    EXPECT_GT(agent->GetTransform()->Position().x, x);
    // The second argument decides whether the agent is stopped: with false above it walked on to
    // its old destination without a new order, with true it is enabled but stands still.
    pf->SetAgentState(true, true);
    EXPECT_TRUE(agent->isStopped());
}

}  // namespace
