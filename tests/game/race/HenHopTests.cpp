// A hen on the race track hopping away from a racer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Template.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "game/race/RaceAssets.h"
#include "game/race/TrackBuilder.h"
#include "game/survival/CharacterFightData.h"
#include "game/kit/EffectPool.h"
#include "game/homeland/CropMovableAgent.h"

namespace {

using engine::Vector3;

// Follows a hen through its hop: the flight, the stun in the air, the landing, the wait and the
// return to normal. This fixture's hen is a bare object without the template's parts, so a test
// decides what counts as road by setting snapToRoad. Time moves in steps of 0.01 s, and the
// expected moments are counted from the start of a hop.
class HenHopTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        hen = engine::GameObject::Create("Hen")->AddComponent<HenView>();
    }
    void TearDown() override {
        player.reset();
        engine::Log::SetConsole(true);
    }
    void Run(float seconds) {
        // Adding a half rounds to the nearest step. Plain truncation would lose a tick whenever
        // the product comes out just under a whole number.
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) player->Tick(0.01f);
    }
    Vector3 At() const { return hen->GetTransform()->Position(); }
    std::unique_ptr<engine::Player> player;
    HenView* hen = nullptr;
};

TEST_F(HenHopTest, HopsFiveAwayRisesTwoIsStunnedThenWaitsAndCalmsDown) {
    // Hands every point back unchanged, so the hen lands exactly where the hop aims.
    hen->snapToRoad = [](const Vector3& p, float) { return std::optional<Vector3>(p); };  // all road
    // The aim is 5 from the racer on the hen's side: from z -1 through the hen at 0 to z 4.
    hen->Hop({0, 0, -1});  // a racer 1 behind it
    EXPECT_EQ(hen->mode, HenMode::Fly);
    Run(0.3f);
    EXPECT_NEAR(At().y, 2, 0.02f);  // at the top
    EXPECT_EQ(hen->stuns, 0);
    hen->Hop({0, 0, 10});  // in the air: ignored
    EXPECT_EQ(hen->hops, 1);
    // 0.52 s into the hop, just past the stun at 0.5 s.
    Run(0.22f);
    EXPECT_EQ(hen->stuns, 1);  // 0.2 s after the top
    // 0.62 s in, when the hen has come down at its target.
    Run(0.1f);
    EXPECT_NEAR(At().z, 4, 0.02f);  // 5 from the racer, away from it
    EXPECT_NEAR(At().x, 0, 1e-4f);
    Run(0.05f);
    EXPECT_EQ(hen->mode, HenMode::Wait);
    EXPECT_NEAR(At().y, 0, 1e-4f);
    // The racer at 6 is now ahead of the hen at 4, so the hen goes back to 6 - 5 = 1.
    hen->Hop({0, 0, 6});  // waiting: hops again, away from a racer ahead of it
    EXPECT_EQ(hen->hops, 2);
    Run(2.0f);
    EXPECT_NEAR(At().z, 1, 0.02f);
    EXPECT_EQ(hen->mode, HenMode::Normal);
}

TEST_F(HenHopTest, WithNoRoadNearItHopsInPlace) {
    struct Case {
        const char* name;
        // Takes a point and a search distance and returns the road's point, or nothing when no
        // road is near.
        std::function<std::optional<Vector3>(const Vector3&, float)> road;
        Vector3 landing;
    } cases[] = {
        {"no road anywhere", [](const Vector3&, float) { return std::optional<Vector3>(); }, {0, 0, 0}},
        // The target (0, 0, 4) is off the road; a point near it is on: the road's point is taken.
        {"road beside", [](const Vector3& p, float) { return p.x > 0 ? std::optional<Vector3>(Vector3{1, 0, 4}) : std::nullopt; },
         {1, 0, 4}},
    };
    for (const auto& c : cases) {
        hen->GetTransform()->SetPosition({0, 0, 0});
        // Each case has to start from Normal at the origin, or it would carry on from where the
        // last hop ended.
        hen->mode = HenMode::Normal;
        hen->snapToRoad = c.road;
        hen->Hop({0, 0, -1});
        EXPECT_EQ(hen->mode, HenMode::Fly) << c.name;
        Run(0.3f);
        EXPECT_NEAR(At().y, 2, 0.02f) << c.name;  // it still hops
        Run(2.0f);
        if (std::string(c.name) == "no road anywhere") {
            EXPECT_NEAR((At() - c.landing).magnitude(), 0, 1e-3f) << c.name;
        } else {
            // Up to three tries at random points within 3: either the road's point or in place.
            EXPECT_TRUE((At() - c.landing).magnitude() < 1e-3f || At().magnitude() < 1e-3f) << c.name;
        }
        EXPECT_EQ(hen->mode, HenMode::Normal) << c.name;
    }
}

}  // namespace

namespace {

// Uses the registered hen template, which has an agent and a startle range, and calls the range's
// trigger by hand instead of moving colliders through physics. A racer in this range makes the hen
// run and cluck but never hop.
TEST_F(HenHopTest, TheWiderRangeMakesItFleeWithoutAHop) {
    RaceAssets::RegisterTemplates();
    auto* made = engine::Instantiate(RaceConstants::henTemplate)->GetComponent<HenView>();
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->Agent(), nullptr);
    auto* range = made->GetGameObject()->GetComponentInChildren<StartleRangeDetection>(true);
    ASSERT_NE(range, nullptr);
    struct Case {
        const char* tag;
        // Both the player and a computer racer scare the hen. Another animal on the track does
        // not.
        int flights;
    } cases[] = {{"Player", 1}, {"Turbo_AI", 1}, {"AnimalRoadBlock", 0}};
    for (const auto& c : cases) {
        auto* go = engine::GameObject::Create(c.tag);
        go->SetTag(c.tag);
        go->GetTransform()->SetPosition({3, 0, 0});
        // The same hen serves all cases, so each one compares with the counts from just before it.
        const int before = made->Agent()->flights, clucks = made->clucks;
        range->OnTriggerEnter(go->AddComponent<engine::BoxCollider>());
        EXPECT_EQ(made->Agent()->flights - before, c.flights) << c.tag;
        EXPECT_EQ(made->clucks - clucks, c.flights) << c.tag;
        // The hen remembers where the racer stood, the point it has to run from.
        if (c.flights) { EXPECT_EQ(made->Agent()->lastThreat, (Vector3{3, 0, 0})); }
    }
    EXPECT_EQ(made->hops, 0);
    EXPECT_EQ(made->mode, HenMode::Normal);
}

}  // namespace

namespace {

// The hen template on a walkable road: it walks, flees and comes back to its agent after a hop.
class HenWalkTest : public HenHopTest {
protected:
    void SetUp() override {
        HenHopTest::SetUp();
        RaceAssets::RegisterTemplates();
        // A flat strip of road, 40 long in x and 8 wide in z, cut into two triangles along the
        // diagonal from corner 0 to corner 2.
        const float verts[] = {-20, 0, -4, -20, 0, 4, 20, 0, 4, 20, 0, -4};
        const int tris[] = {0, 1, 2, 0, 2, 3};
        engine::NavSettings s;
        // With no agent radius the mesh is not narrowed at its borders, so a landing at z 4 still
        // touches it.
        s.agentRadius = 0;
        s.cellSize = 0.25f;
        ASSERT_TRUE(engine::NavMesh::Build(verts, 4, tris, 2, s));
        made = engine::Instantiate(RaceConstants::henTemplate)->GetComponent<HenView>();
        made->GetTransform()->SetPosition({0, 0, 0});
        auto* nav = made->GetComponent<engine::NavAgent>();
        // Switching the agent off and on makes it take its place on the mesh again after the hen
        // was moved by hand.
        nav->SetEnabled(false);
        nav->SetEnabled(true);
        // High enough for the hen to be at full speed almost at once, so the distance run depends
        // on speed and time alone.
        nav->acceleration = 1000;
        made->snapToRoad = [](const Vector3& p, float) {
            // The same bounds as the mesh above, so a hop never lands where the agent could not
            // walk.
            return std::fabs(p.z) <= 4 && std::fabs(p.x) <= 20 ? std::optional<Vector3>(p) : std::nullopt;
        };
        // The list of played effects is shared, so it is emptied before and after each test.
        EffectPool::played.clear();
    }
    void TearDown() override {
        EffectPool::played.clear();
        engine::NavMesh::Clear();
        HenHopTest::TearDown();
    }
    Vector3 Pos() const { return made->GetTransform()->Position(); }
    // The hen under test. The base fixture's bare hen exists as well but has no part in these
    // tests.
    HenView* made = nullptr;
};

TEST_F(HenWalkTest, ARacerInItsRangeSendsItRunningAlongTheRoad) {
    auto* racer = engine::GameObject::Create("Player");
    racer->SetTag("Player");
    racer->GetTransform()->SetPosition({-3, 0, 0});
    // Calls the hen's own handler directly, without going through the range's trigger.
    made->OnStartleRange(racer->AddComponent<engine::BoxCollider>());
    Run(1.0f);
    EXPECT_GT(Pos().x, 8);  // 12 away from the racer's side, at running speed
    // The road ends at z 4 on both sides; the small extra is for rounding.
    EXPECT_LE(std::fabs(Pos().z), 4.01f);
}

TEST_F(HenWalkTest, AHopShowsTheStunOnTheHenAndItRestsWhereItLanded) {
    made->Hop({0, 0, -1});
    EXPECT_FALSE(made->GetComponent<engine::NavAgent>()->IsActiveAndEnabled());  // the hop moves it, not the agent
    Run(0.52f);
    // Only the stun has been played by now, so the first entry must be it.
    ASSERT_EQ(EffectPool::played.size(), 1u);
    const auto& stun = EffectPool::played[0];
    EXPECT_EQ(stun.name, "HCFX_Stun");
    EXPECT_EQ(stun.parent, made->GetTransform());
    // The hen is in the air at this moment, yet the height is exactly 1.8: the position is
    // relative to the hen, and the effect moves with it.
    EXPECT_EQ(stun.position, (Vector3{0, 1.8f, 0}));
    EXPECT_FLOAT_EQ(stun.scale, 0.7f);
    auto* shown = made->GetTransform()->Find("HCFX_Stun");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->GetGameObject()->ActiveSelf());
    EXPECT_NEAR(shown->LocalPosition().y, 1.8f, 1e-5f);
    // Time enough for the landing and the wait, after which the hen is Normal and its agent is on
    // again.
    Run(2.0f);
    EXPECT_EQ(made->mode, HenMode::Normal);
    EXPECT_TRUE(made->GetComponent<engine::NavAgent>()->IsActiveAndEnabled());
    Run(0.5f);
    // Back on its agent it stays at the landing, not where the hop began.
    EXPECT_NEAR(Pos().z, 4, 0.6f);
    EXPECT_NEAR(Pos().y, 0, 0.15f);  // on the mesh
}

}  // namespace
