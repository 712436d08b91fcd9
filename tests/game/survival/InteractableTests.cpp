/*
 * Checks where characters may stand around a target, which place they are given, and what a
 * detector's sector covers. The fixture lays a flat ground with its top at y 0 and bakes a
 * navigation mesh on it, so slot positions can be checked against both the physics ray and the
 * mesh. The slot tests go from positions to choice: first how an index becomes a point on the
 * ground, then which of those points a character gets as they are blocked or taken. The detector
 * test needs neither and places its points by angle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Physics.h"
#include "game/survival/ActionBasic.h"
#include "game/survival/Character.h"
#include "game/survival/Interactable.h"

using engine::Vector3;

namespace {

// The least a Character needs here: it stands still and faces +z, and its id is set by the test
// before Init so that users can be told apart.
class Stander : public Character {
public:
    int32_t id = 0;
    int32_t Id() const override { return id; }
    bool IsMoving() const override { return false; }
    bool IsNavigating() const override { return false; }
    Vector3 Velocity() const override { return {}; }
    Vector3 Forward() const override { return {0, 0, 1}; }
};

class Use : public ActionBasic {};

class InteractableTest : public ::testing::Test {
protected:
    InteractableTest() {
        engine::Log::SetConsole(false);
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        ground = engine::GameObject::Create("ground");
        // The box is 1 high and centred at -0.5, which puts its top at y 0, the height the slots
        // are expected to land on.
        ground->GetTransform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {30, 1, 30};
        auto* s = ground->AddComponent<engine::NavSurface>();
        s->settings.agentRadius = 0.3f;
        s->collectChildrenOnly = false;
        EXPECT_TRUE(s->BuildNavMesh());
        target = engine::GameObject::Create("target")->AddComponent<Interactable>();
        target->GetTransform()->SetPosition({0, 0, 0});
    }
    ~InteractableTest() override {
        player.reset();
        engine::NavMesh::Clear();
        engine::Log::SetConsole(true);
    }
    engine::Transform* Point(Vector3 p) {
        auto* t = engine::GameObject::Create("pt")->GetTransform();
        t->SetPosition(p);
        return t;
    }
    std::unique_ptr<engine::Player> player;
    engine::GameObject* ground = nullptr;
    Interactable* target = nullptr;
};

TEST_F(InteractableTest, SlotsUsePointsByIndexOrTheCircleAndStandOnTheGround) {
    target->interact_points = {Point({1, 3, 0}), Point({2, 3, 0}), Point({3, 3, 0})};
    // Index 4 wraps around the three points: 4 % 3 = 1, the point at x 2.
    const Vector3 s4 = target->GetSlotPosition(-1, 4);
    EXPECT_NEAR(s4.x, 2, 1e-4);
    EXPECT_NEAR(s4.y, 0, 1e-4);  // snapped by the down ray
    // A negative index takes the circle even though points are set. Slots are 45 degrees apart, so
    // -1 lies at -45 degrees at the use range of 5.
    const Vector3 m1 = target->GetSlotPosition(-1, -1);
    EXPECT_NEAR(m1.x, 5 * std::cos(-3.14159265f / 4), 1e-4);
    EXPECT_NEAR(m1.z, 5 * std::sin(-3.14159265f / 4), 1e-4);
    // Off the ground: the target's own position.
    target->interact_points = {Point({100, 0, 0})};
    // x 100 is far past the ground's edge at 15, so the down ray hits nothing.
    const Vector3 off = target->GetSlotPosition(-1, 0);
    EXPECT_EQ(off.x, 0);
    // The limit itself still counts as in range.
    EXPECT_TRUE(target->InUseRange({5, 0, 0}));
    EXPECT_FALSE(target->InUseRange({5.01f, 0, 0}));
}

TEST_F(InteractableTest, ChooseSlotTakesTheNearestFreeSlotOnTheMeshAndFallsBackToZero) {
    target->use_range = 4;
    auto* c = engine::GameObject::Create("c")->AddComponent<Stander>();
    c->id = 1;
    c->Init();
    c->GetTransform()->SetPosition({0, 0, 10});
    EXPECT_EQ(target->ChooseSlot(c, -1), 2);  // slot 2 of 8 is at 90 degrees: (0, 0, 4)
    // Slot 2 stands on a floating platform far above the mesh: skipped although it is nearest.
    auto* platform = engine::GameObject::Create("platform");
    platform->GetTransform()->SetPosition({0, 5, 9});
    // Its top is at 5.5 and it covers z 8 to 10, so the down ray for the point at z 9 ends on it.
    // The mesh was baked before the platform existed and has nothing up there.
    platform->AddComponent<engine::BoxCollider>()->size = {2, 1, 2};
    platform->AddComponent<engine::Rigidbody>()->isKinematic = true;
    target->interact_points = {Point({-4, 0, 0}), Point({4, 0, 0}), Point({0, 0, 9}), Point({0, 0, 3})};
    target->use_max = 4;
    // Slot 3 is 7 away from the character, slots 0 and 1 about 10.8, so 3 wins once slot 2 is out.
    EXPECT_EQ(target->ChooseSlot(c, -1), 3);
    // Every slot taken: 0.
    Use use;
    std::vector<Stander*> users;
    for (int i = 0; i < 4; ++i) {
        auto* u = engine::GameObject::Create("u")->AddComponent<Stander>();
        u->id = 10 + i;
        u->Init();
        // Set before the request, so that the four users hold four different slots.
        u->standSlot = i;
        u->RequestAction(&use, target, false);
        users.push_back(u);
    }
    EXPECT_TRUE(target->IsFull());
    // 0 is also a real slot index, so the full target is checked first to show that this is the
    // fallback.
    EXPECT_EQ(target->ChooseSlot(c, -1), 0);
    for (auto* u : users) u->ClearActions();
    EXPECT_FALSE(target->IsFull());
}

TEST_F(InteractableTest, DetectorSeesFortyFiveDegreesAsideNotFortySix) {
    auto* d = engine::GameObject::Create("d")->AddComponent<Detector>();
    d->sectorRadius = 2;
    // Points at distance 1, well inside the radius of 2, so only the angle decides.
    auto at = [](float deg) {
        const float r = deg * 3.14159265f / 180;
        return Vector3{std::sin(r), 0, std::cos(r)};
    };
    EXPECT_TRUE(d->Contains(at(45)));
    EXPECT_TRUE(d->Contains(at(-45)));
    EXPECT_FALSE(d->Contains(at(46)));
    EXPECT_FALSE(d->Contains(at(-46)));
    // The detector's own position has no direction, yet it counts as inside.
    EXPECT_TRUE(d->Contains({0, 0, 0}));
    EXPECT_FALSE(d->Contains({0, 0, 2.5f}));
    // Scale multiplies the radius: 2 * 2 = 4 now reaches 2.5.
    d->Scale = 2;
    EXPECT_TRUE(d->Contains({0, 0, 2.5f}));
}

}  // namespace
