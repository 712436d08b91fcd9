/*
 * Boxes become ground, the ground is baked into a navigation mesh, and points, paths, mesh rays
 * and agents are then checked against it. The fixture holds a player on a manual clock and a land
 * object with the surface on it; boxes are hung under land, BuildNavMesh bakes them, and the
 * static NavMesh calls read the result. Agents move as Frames ticks the player, so the usual order
 * is ground, bake, agent, destination, frames. Ground added after a bake counts from the next bake
 * on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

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

using namespace engine;

namespace {

// The baked mesh is reached through static calls and belongs to no member here, so the destructor
// has to clear it; otherwise one test's ground would still answer the queries of the next.
class NavTest : public ::testing::Test {
protected:
    NavTest() {
        Log::SetConsole(false);
        clock = std::make_shared<ManualClock>();
        player = std::make_unique<Player>(clock);
        Time::SetFixedDeltaTime(0.02f);
        land = GameObject::Create("land");
        surface = land->AddComponent<NavSurface>();
        // Baking keeps the mesh this far from the ground's rims, so expected edges lie 0.3 inside
        // the boxes: ground ending at x = -1 gives a mesh edge near x = -1.3.
        surface->settings.agentRadius = 0.3f;
    }
    ~NavTest() override {
        // The player goes first, while the mesh still exists and the console is still off, so
        // anything logged during its teardown stays out of the test output.
        player.reset();
        NavMesh::Clear();
        Log::SetConsole(true);
    }
    BoxCollider* Box(Vector3 pos, Vector3 size) {
        GameObject* go = GameObject::Create("box");
        go->GetTransform()->SetParent(land->GetTransform());
        go->GetTransform()->SetPosition(pos);
        auto* b = go->AddComponent<BoxCollider>();
        b->size = size;
        return b;
    }
    // Ground whose top is at y = 0.
    BoxCollider* Ground(float x0, float z0, float x1, float z1) {
        // Takes two opposite corners in x and z, the smaller values first, since the size is their
        // difference. Ground(-10, -5, -1, 5) gives centre (-5.5, -0.5, 0) and size (9, 1, 10),
        // whose top is -0.5 + 0.5 = 0.
        return Box({(x0 + x1) / 2, -0.5f, (z0 + z1) / 2}, {x1 - x0, 1, z1 - z0});
    }
    // The default acceleration takes an agent to 3.5 m/s in 3.5 ms, well inside one frame of 16.7
    // ms, so tests can work out travel time as length over speed. The radius equals the one the
    // mesh is baked for.
    NavAgent* Agent(Vector3 at, float speed = 3.5f, float accel = 1000) {
        GameObject* go = GameObject::Create("agent");
        go->GetTransform()->SetPosition(at);
        auto* a = go->AddComponent<NavAgent>();
        a->speed = speed;
        a->acceleration = accel;
        a->radius = 0.3f;
        return a;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) player->Tick(1.0f / 60.0f);
    }
    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<Player> player;
    GameObject* land = nullptr;
    NavSurface* surface = nullptr;
};

TEST_F(NavTest, NearestWalkablePointWithinDistanceAndMask) {
    Ground(-10, -10, 10, 10);
    ASSERT_TRUE(surface->BuildNavMesh());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vector3 p;
        float maxDistance;
        int32_t mask;
        bool found;
    } cases[] = {
        {{0, 1, 0}, 2, NavMesh::kAllAreas, true},
        {{0, 1, 0}, 2, 1, true},
        {{0, 1, 0}, 2, 2, false},  // no polygon of area 1
        {{0, 5, 0}, 2, 1, false},  // too far above
        {{13, 0, 0}, 4, 1, true},  // off the edge, near enough
        {{30, 0, 0}, 4, 1, false},
        {{nan, 0, 0}, 4, 1, false},
        {{1e9f, 0, 0}, 1e12f, 1, false},
        {{0, 0, 0}, nan, 1, false},
    };
    // With the mesh edge near x = 9.7, the point at x = 13 is about 3.3 away and found within 4,
    // while the one at x = 30 is about 20.3 away. NaN in the point or the distance finds nothing,
    // and neither does a point at 1e9, although its search distance would reach the mesh.
    for (const Case& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.p, &hit, c.maxDistance, c.mask), c.found) << c.p.x << " " << c.p.y;
        if (c.found) {
            EXPECT_LE(hit.distance, c.maxDistance);
            EXPECT_NEAR(hit.position.y, 0, 0.2f);
            // The hit reports the area bit of the polygon found, not the mask asked with: a search
            // with kAllAreas still gives 1.
            EXPECT_EQ(hit.mask, 1);
        }
    }
}

TEST_F(NavTest, PathsAreCompletePartialOrInvalidAndTheMeshRayStopsAtEdges) {
    Ground(-10, -5, -1, 5);  // two islands, a 2 m gap between
    Ground(1, -5, 10, 5);
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {-2, 0, 3}, 1, &path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(path.corners[path.cornerCount - 1].x, -2, 0.1f);
    // The call succeeds although the goal lies on the other island. The return value says that
    // there is a path, the status whether it arrives, so callers need to look at both; the last
    // corner stays on the near side of the gap.
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, 1, &path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners[path.cornerCount - 1].x, -1);
    EXPECT_FALSE(NavMesh::CalculatePath({-8, 0, 0}, {50, 0, 0}, 1, &path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(NavMesh::CalculatePath({-8, 0, 0}, {std::numeric_limits<float>::infinity(), 0, 0}, 1, &path));

    NavMeshHit hit;
    // True means the ray was stopped before its end. It stops at the mesh edge, -1 - 0.3 = -1.3,
    // not at the rim of the box; the second ray stays on one island and returns false.
    EXPECT_TRUE(NavMesh::Raycast({-8, 0, 0}, {8, 0, 0}, &hit, 1));
    EXPECT_NEAR(hit.position.x, -1.3f, 0.25f);
    EXPECT_FALSE(NavMesh::Raycast({-8, 0, 0}, {-3, 0, 2}, &hit, 1));

    // A bridge over the gap: the same path is complete after the rebuild.
    Ground(-1.5f, -1, 1.5f, 1);
    // The bridge is 3 long and overlaps each island by 0.5. Of its width of 2, the agent radius
    // takes 0.3 on either side, which leaves a strip 1.4 wide to join the islands.
    ASSERT_TRUE(surface->BuildNavMesh());
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, 1, &path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST_F(NavTest, ABakeWithoutWalkableTrianglesGivesAnEmptyMesh) {
    Box({0, 0, 0}, {10, 10, 0.1f});  // a wall only: nothing to stand on
    LogCapture logs;
    // The wall's top is 0.1 thick, far less than the 0.6 an agent of radius 0.3 needs. The failed
    // bake logs exactly one entry, and after it queries, agents and frames must still run and
    // simply report failure.
    EXPECT_FALSE(surface->BuildNavMesh());
    EXPECT_TRUE(NavMesh::Empty());
    EXPECT_EQ(logs.Entries().size(), 1u);
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, 1, &path));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, nullptr, 10, 1));
    NavAgent* a = Agent({0, 0, 0});
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({1, 0, 1}));
    Frames(3);
    EXPECT_EQ(NavMesh::Build(nullptr, 0, nullptr, 0, surface->settings), false);
}

TEST_F(NavTest, AgentWalksAnLShapedPathAtItsSpeed) {
    Ground(-1, -1, 1, 10);  // up the z axis, then along x
    Ground(1, 8, 10, 10);
    ASSERT_TRUE(surface->BuildNavMesh());
    NavAgent* a = Agent({0, 0, 0});
    ASSERT_TRUE(a->isOnNavMesh());
    const Vector3 end{9, 0, 9};
    NavMeshPath path;
    ASSERT_TRUE(a->CalculatePath(end, &path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // The second strip starts at x = 1 and z = 8, so the path has to bend round that inner corner:
    // start, bend and end make at least three corners.
    EXPECT_GE(path.cornerCount, 3);
    const float length = path.Length();
    ASSERT_TRUE(a->SetDestination(end));
    EXPECT_TRUE(a->pathPending());
    int frames = 0;
    while (frames < 600) {
        Frames(1);
        ++frames;
        if (!a->pathPending() && a->remainingDistance() <= 1e-3f) break;
    }
    // The path is about 16.7 m long, so at 3.5 m/s and 60 frames a second it takes about 286
    // frames. If the agent never arrives, the loop ends with frames at 600 and this comparison
    // fails.
    const float expected = length / 3.5f * 60.0f;
    EXPECT_NEAR(frames, expected, 1.0f);
    const Vector3 at = a->GetTransform()->Position();
    EXPECT_NEAR(at.x, end.x, 0.05f);
    EXPECT_NEAR(at.z, end.z, 0.05f);
    EXPECT_LT(a->velocity().magnitude(), 1e-4f);
}

TEST_F(NavTest, PendingOnlyInTheFrameTheDestinationWasSet) {
    Ground(-10, -10, 10, 10);
    ASSERT_TRUE(surface->BuildNavMesh());
    NavAgent* a = Agent({0, 0, 0});
    Frames(1);
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    EXPECT_TRUE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    Frames(1);
    EXPECT_FALSE(a->pathPending());
    // One frame is enough for full speed: 1000 / 60 is about 16.7 m/s of possible gain, which is
    // above the limit of 3.5.
    EXPECT_GT(a->velocity().magnitude(), 3.0f);
    // A refused destination leaves the earlier one in place, so x is still 5 afterwards.
    EXPECT_FALSE(a->SetDestination({std::numeric_limits<float>::quiet_NaN(), 0, 0}));
    EXPECT_FLOAT_EQ(a->destination().x, 5);
    a->SetStopped(true);
    const Vector3 at = a->GetTransform()->Position();
    Frames(5);
    EXPECT_EQ(a->GetTransform()->Position().x, at.x);
}

TEST_F(NavTest, TheLessImportantAgentYieldsTheMoreImportantKeepsItsLine) {
    Ground(-10, -10, 10, 10);
    ASSERT_TRUE(surface->BuildNavMesh());
    NavAgent* keep = Agent({-5, 0, 0}, 2);
    NavAgent* yield = Agent({0, 0, -5}, 2);
    // The lower number is the more important one. Both agents start 5 m from the crossing at the
    // same speed, so without avoidance they would meet at the origin after 2.5 s.
    keep->SetAvoidancePriority(1);
    yield->SetAvoidancePriority(50);
    Frames(1);
    ASSERT_TRUE(keep->SetDestination({5, 0, 0}));
    ASSERT_TRUE(yield->SetDestination({0, 0, 5}));
    float keepOff = 0, yieldOff = 0, closest = 100;
    // Ten metres at 2 m/s take 300 frames; the other 100 leave time for the detour of the agent
    // that yields.
    for (int i = 0; i < 400; ++i) {
        Frames(1);
        keepOff = std::max(keepOff, std::fabs(keep->GetTransform()->Position().z));
        yieldOff = std::max(yieldOff, std::fabs(yield->GetTransform()->Position().x));
        closest = std::min(closest, Vector3::Distance(keep->GetTransform()->Position(), yield->GetTransform()->Position()));
    }
    EXPECT_LT(keepOff, 1e-3f);
    EXPECT_GT(yieldOff, 0.1f);
    EXPECT_GT(closest, 0.3f);
    EXPECT_NEAR(keep->GetTransform()->Position().x, 5, 0.1f);
    EXPECT_NEAR(yield->GetTransform()->Position().z, 5, 0.1f);
}

TEST_F(NavTest, ARebuildPutsAgentsBackOnTheMeshAndReplans) {
    Ground(-10, -5, -1, 5);
    Ground(1, -5, 10, 5);
    ASSERT_TRUE(surface->BuildNavMesh());
    NavAgent* a = Agent({-8, 0, 0});
    Frames(1);
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
    // Two seconds at 3.5 m/s are 7 m, enough to cover the 6.7 m from x = -8 to the mesh edge, so
    // the agent is waiting at the gap when the bridge comes.
    Frames(120);
    EXPECT_LT(a->GetTransform()->Position().x, -1);
    Ground(-1.5f, -1, 1.5f, 1);
    ASSERT_TRUE(surface->BuildNavMesh());
    // No frame runs between the bake and these two checks, so the bake itself has to put the agent
    // back and plan again towards the destination it already had.
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    Frames(300);
    EXPECT_NEAR(a->GetTransform()->Position().x, 8, 0.1f);
}

}  // namespace
