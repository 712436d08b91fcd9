// A small creature's mover on the walkable mesh: wandering, idling, running away.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "game/kit/EffectPool.h"
#include "game/homeland/CropMovableAgent.h"
#include "game/survival/CharacterPathfind.h"
#include "game/survival/ui/DecorationViews.h"

namespace {

using engine::Vector3;

// Drives a creature's mover one frame at a time on a hand-built mesh and checks where it goes,
// what its animator was told and when its states change. A test lays a mesh with Ground, places a
// creature with Make, calls one of its actions and lets Run advance the manual clock. The mesh and
// the list of played effects are shared by the whole program, so tests clear them. The fixture's
// animator is that of the last creature made, which is the one Triggered reads.
class CropMovableAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        // A fixed seed makes the wander points and pauses the same on each run.
        engine::Random::InitState(11);
    }
    void TearDown() override {
        player.reset();
        // The mesh outlives the player, and the test without walkable ground counts on finding
        // none.
        engine::NavMesh::Clear();
        engine::Log::SetConsole(true);
    }
    // A flat walkable rectangle at height 0.
    static void Ground(float x0, float z0, float x1, float z1) {
        const float verts[] = {x0, 0, z0, x0, 0, z1, x1, 0, z1, x1, 0, z0};
        const int tris[] = {0, 1, 2, 0, 2, 3};
        engine::NavSettings s;
        // With no agent radius the mesh reaches the rectangle's edges, so a flight on the 10 wide
        // strip can end at x = 10 rather than short of it.
        s.agentRadius = 0;
        s.cellSize = 0.25f;
        // A failed ASSERT returns from Ground only; the calling test carries on, already marked as
        // failed.
        ASSERT_TRUE(engine::NavMesh::Build(verts, 4, tris, 2, s));
    }
    CropMovableAgent* Make(const Vector3& at) {
        auto* go = engine::GameObject::Create("Hen");
        go->GetTransform()->SetPosition(at);
        auto* nav = go->AddComponent<engine::NavAgent>();
        // Acceleration this high makes the creature reach full speed almost at once, so travel
        // times can be taken as distance over speed.
        nav->acceleration = 1000;
        nav->radius = 0.3f;
        go->AddComponent<CharacterPathfind>();
        auto* a = go->AddComponent<AnimalAnim>();
        animator = go->AddComponent<engine::Animator>();
        for (const char* t : {"Move", "Idle01", "Run"}) animator->AddParameter(t, engine::AnimatorControllerParameterType::Trigger);
        a->animator = animator;
        return go->AddComponent<CropMovableAgent>();
    }
    // Rounds to whole frames of 1/60 s: 0.1 s is 6 ticks and 0.35 s is 21, so successive calls add
    // up without drift.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) player->Tick(1.0f / 60);
    }
    bool Triggered(const char* name) const { return animator->GetBool(name); }
    static Vector3 At(const CropMovableAgent* a) { return a->GetTransform()->Position(); }
    static float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
    std::unique_ptr<engine::Player> player;
    engine::Animator* animator = nullptr;
};

TEST_F(CropMovableAgentTest, WandersToAWalkablePointIdlesThenWandersAgainAfterAPause) {
    Ground(-10, -10, 10, 10);
    CropMovableAgent* agent = Make({0, 0, 0});
    agent->Wander();
    EXPECT_TRUE(agent->moving);
    EXPECT_FLOAT_EQ(agent->speed, agent->wanderSpeed);
    EXPECT_TRUE(Triggered("Move"));
    EXPECT_FLOAT_EQ(animator->speed, 1.5f);
    // Copied because the target is overwritten on arrival with the resting place.
    const Vector3 goal = agent->target;
    EXPECT_GT(Flat(goal, {0, 0, 0}), 1);
    EXPECT_LE(Flat(goal, {0, 0, 0}), agent->moveRange * 2);
    // Ten units at 3 per second take about 3.4 s; the loop allows 5 s and stops within 0.1 s of
    // arrival, well before the shortest pause of 2 s could start another wander.
    for (int i = 0; i < 50 && agent->moving; ++i) Run(0.1f);  // 3 per second over at most 10
    EXPECT_FALSE(agent->moving);
    EXPECT_LT(Flat(At(agent), goal), 0.6f);  // within the path agent's arrival threshold
    EXPECT_TRUE(agent->WanderPending());
    EXPECT_TRUE(Triggered("Idle01"));
    const Vector3 idle = agent->target;
    EXPECT_LT(Flat(idle, At(agent)), 1e-4f);  // resting where it stopped
    Run(4.1f);  // the pause is 2 to 4 s
    EXPECT_GT(Flat(agent->target, idle), 1);  // off on the next wander
}

TEST_F(CropMovableAgentTest, ALimitRadiusKeepsWanderingAroundHome) {
    Ground(-10, -10, 10, 10);
    auto* home = engine::GameObject::Create("Home")->GetTransform();
    home->SetPosition({5, 0, 5});
    CropMovableAgent* agent = Make({0, 0, 0});
    agent->SetHome(home);
    agent->limitRadius = 2;
    // Thirty draws without a tick between them, so the creature stays at the origin while its
    // targets gather around (5, 5). The bound is checked on each axis, from 3 to 7, and so
    // describes a square.
    for (int i = 0; i < 30; ++i) {
        agent->Wander();
        EXPECT_LE(std::fabs(agent->target.x - 5), 2.01f) << i;
        EXPECT_LE(std::fabs(agent->target.z - 5), 2.01f) << i;
    }
}

TEST_F(CropMovableAgentTest, WithNoWalkablePointAWanderEndsAtOnceAndANewPauseStarts) {
    CropMovableAgent* agent = Make({3, 0, 3});  // no walkable mesh
    agent->Wander();
    // With no mesh to pick from, the target falls back to the creature's own position, which
    // counts as arrived within the three frames below.
    EXPECT_LT(Flat(agent->target, {3, 0, 3}), 1e-4f);
    Run(0.05f);
    EXPECT_FALSE(agent->moving);
    EXPECT_TRUE(agent->WanderPending());
    EXPECT_TRUE(Triggered("Idle01"));
}

// The flight aims 12 away from the threat. From 9.5 that is 21.5, pulled back to the edge at 10,
// only 0.5 off, so the creature turns round to 9.5 - 12 = -2.5.
TEST_F(CropMovableAgentTest, RunsAwayFromTheThreatOrTheOtherWayWhenCornered) {
    struct Case {
        const char* name;
        Vector3 at, threat, goal;
    } cases[] = {
        {"open road ahead", {0, 0, 0}, {-1, 0, 0}, {10, 0, 0}},     // 12 away is off: its nearest walkable point
        {"cornered at the edge", {9.5f, 0, 0}, {8, 0, 0}, {-2.5f, 0, 0}},  // ahead is within 1: back the other way
        {"on top of it", {2, 0, 0}, {2, 0, 0}, {2, 0, 0}},          // no direction: stays
    };
    Ground(-10, -3, 10, 3);
    for (const auto& c : cases) {
        CropMovableAgent* agent = Make(c.at);
        // A wander is queued first so that the check below proves the flight cancels it; left in
        // place, it would redirect the creature.
        agent->WanderAfter(1);
        agent->RunAway(c.threat);
        EXPECT_FALSE(agent->WanderPending()) << c.name;
        EXPECT_FLOAT_EQ(agent->speed, agent->runawaySpeed) << c.name;
        EXPECT_TRUE(Triggered("Run")) << c.name;
        EXPECT_FLOAT_EQ(animator->speed, 3.5f) << c.name;
        EXPECT_LT(Flat(agent->target, c.goal), 0.3f) << c.name << " " << agent->target.x;
        // Enough for 30 units where the longest flight is 12, yet shorter than the least pause of
        // 2 s, so no later wander can have moved the creature.
        Run(1.5f);  // 20 per second
        EXPECT_FALSE(agent->moving) << c.name;
        EXPECT_LT(Flat(At(agent), c.goal), 0.7f) << c.name;
        engine::DestroyImmediate(agent->GetGameObject());
    }
}

// A hit: 0.6 s of flight away from the hitter, the stun mark at 0.5 s, stunned on landing until
// 1.8 s; hits are refused while flying and taken while stunned.
TEST_F(CropMovableAgentTest, AHitFliesLandsStunnedAndRecovers) {
    Ground(-20, -20, 20, 20);
    CropMovableAgent* agent = Make({0, 0, 0});
    // The played list is static and may still hold effects of earlier tests.
    EffectPool::played.clear();
    ASSERT_TRUE(agent->Hit({-1, 0, 0}));
    EXPECT_EQ(agent->hitState, HitState::Fly);
    Run(0.1f);
    EXPECT_GT(At(agent).y, 0.1f);  // in the air
    // A hit from the other side in mid-flight must change nothing: the landing at x = 4 below
    // still belongs to the first hit.
    EXPECT_FALSE(agent->Hit({5, 0, 0}));
    // The checks sit 0.05 s to either side of each switch, about three frames, so a rounding of
    // one frame cannot tip them.
    Run(0.35f);  // 0.45 s
    EXPECT_TRUE(EffectPool::played.empty());
    Run(0.1f);  // 0.55 s
    ASSERT_EQ(EffectPool::played.size(), 1u);
    EXPECT_EQ(EffectPool::played[0].name, "HCFX_Stun");
    EXPECT_FLOAT_EQ(EffectPool::played[0].position.y, 1.8f);
    EXPECT_FLOAT_EQ(EffectPool::played[0].scale, 0.7f);
    Run(0.1f);  // 0.65 s
    EXPECT_EQ(agent->hitState, HitState::Wait);
    EXPECT_LT(Flat(At(agent), {4, 0, 0}), 0.05f);  // 5 from the hitter, through the agent
    EXPECT_NEAR(At(agent).y, 0, 1e-3);
    Run(1.1f);  // 1.75 s
    EXPECT_EQ(agent->hitState, HitState::Wait);
    Run(0.1f);  // 1.85 s
    EXPECT_EQ(agent->hitState, HitState::Normal);
}

TEST_F(CropMovableAgentTest, AStunnedAgentTakesASecondHitWhichRestartsTheFlight) {
    Ground(-20, -20, 20, 20);
    CropMovableAgent* agent = Make({0, 0, 0});
    ASSERT_TRUE(agent->Hit({-1, 0, 0}));
    // 0.7 s lies between the landing at 0.6 s and the recovery at 1.8 s, so the second hit meets a
    // stunned creature.
    Run(0.7f);
    ASSERT_EQ(agent->hitState, HitState::Wait);
    EffectPool::played.clear();
    // The creature now stands at (4, 0), so a hitter at (4, 3) pushes it along negative z: 3 - 5 =
    // -2.
    ASSERT_TRUE(agent->Hit({4, 0, 3}));
    EXPECT_EQ(agent->hitState, HitState::Fly);
    Run(0.7f);
    EXPECT_EQ(agent->hitState, HitState::Wait);
    EXPECT_EQ(EffectPool::played.size(), 1u);  // one stun mark, of the second hit
    EXPECT_LT(Flat(At(agent), {4, 0, -2}), 0.05f);  // 5 from the second hitter
}

// The landing point is 5 from the hitter along the flat line through the creature at (2, 2): from
// (-1, 2) it is x = -1 + 5 = 4. A hitter on the same spot gives no direction, and the NaN check
// guards against dividing by that zero length.
TEST_F(CropMovableAgentTest, LandingPoints) {
    struct Case {
        const char* what;
        Vector3 hitter;
        bool walkable;  // a mesh under the straight landing point
        Vector3 landing;
    } cases[] = {
        {"straight on", {-1, 0, 2}, true, {4, 0, 2}},
        {"hit from where it stands", {2, 0, 2}, true, {2, 0, 2}},
        {"a hitter above still knocks along the ground", {2, 9, -1}, true, {2, 0, 4}},
        {"no walkable ground near: where it stands", {-1, 0, 0}, false, {2, 0, 2}},
    };
    for (const auto& c : cases) {
        // Each case needs its own ground. The last one has a mesh, but far away at 30 to 40, so
        // the search must give up rather than send the creature there.
        engine::NavMesh::Clear();
        if (c.walkable) Ground(-20, -20, 20, 20);
        else Ground(30, 30, 40, 40);
        CropMovableAgent* agent = Make({2, 0, 2});
        const Vector3 at = agent->LandingPoint(c.hitter);
        EXPECT_FALSE(std::isnan(at.x) || std::isnan(at.z)) << c.what;
        EXPECT_LT(Flat(at, c.landing), 1e-3f) << c.what;
        engine::DestroyImmediate(agent->GetGameObject());
    }
}

}  // namespace
