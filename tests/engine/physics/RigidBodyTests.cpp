// Rigid bodies stepped by hand: gravity onto a kinematic floor with enter then stay and an upward
// normal, impulses against continuous forces, torque, and a bouncer that pushes a body back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

namespace {
using engine::RigidBody;
using engine::RigidBodyWorld;
using engine::Vector3;

// The object is switched off while the body is added and its fields are filled in, so the body
// enters the world with the shape, size and kind asked for rather than the defaults. The returned
// pointer belongs to its game object, so tests end a body by destroying that object.
RigidBody* Body(const char* name, Vector3 pos, RigidBody::Shape shape, bool kinematic, Vector3 size = {1, 1, 1}) {
    auto* go = engine::GameObject::Create(name);
    go->GetTransform()->SetPosition(pos);
    go->SetActive(false);  // fields first, then the body joins the world
    auto* rb = go->AddComponent<RigidBody>();
    rb->shape = shape;
    rb->size = size;
    rb->isKinematic = kinematic;
    go->SetActive(true);
    return rb;
}

// Drives the world directly, with no player or clock. At the default 1/50 s, 50 calls are one
// simulated second.
void Steps(int n, float dt = 1.0f / 50) {
    for (int i = 0; i < n; ++i) RigidBodyWorld::Step(dt);
}

TEST(RigidBodyTest, FallsOntoTheFloorEnteringOnceThenStaying) {
    // One unit high and centred at -0.5, so its top face lies at y = 0 and resting heights can be
    // read straight from Position().y.
    auto* floor = Body("Floor", {0, -0.5f, 0}, RigidBody::Shape::Box, true, {20, 1, 20});
    auto* capsule = Body("Capsule", {0, 3, 0}, RigidBody::Shape::Capsule, false);
    int enters = 0, stays = 0;
    Vector3 normal;
    RigidBody* other = nullptr;
    capsule->onCollisionEnter += [&](const engine::Collision& c) {
        ++enters;
        other = c.other;
        // An ASSERT leaves only this lambda, not the test. It guards the index on the next line.
        ASSERT_FALSE(c.contacts.empty());
        normal = c.contacts[0].normal;
    };
    capsule->onCollisionStay += [&](const engine::Collision&) { ++stays; };
    int floorEnters = 0;
    floor->onCollisionEnter += [&](const engine::Collision& c) {
        ++floorEnters;
        // Each side gets the normal from its own point of view: down for the floor, up for the
        // capsule.
        EXPECT_LT(c.contacts[0].normal.y, -0.9f);
    };
    // Three seconds. The capsule falls about 2 units, which takes sqrt(4 / 9.81) = 0.64 s or some
    // 32 steps, so well over 50 steps remain for the stay events.
    Steps(150);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(floorEnters, 1);
    EXPECT_GT(stays, 50);
    EXPECT_EQ(other, floor);
    EXPECT_GT(normal.y, 0.9f);
    EXPECT_NEAR(capsule->GetTransform()->Position().y, 1.0f, 0.1f);  // resting on its end or side
    // The count covers the whole world, kinematic bodies included, so it holds only if earlier
    // tests destroyed theirs.
    EXPECT_EQ(RigidBodyWorld::BodyCount(), 2);
    engine::DestroyImmediate(capsule->GetGameObject());
    engine::DestroyImmediate(floor->GetGameObject());
    EXPECT_EQ(RigidBodyWorld::BodyCount(), 0);
}

TEST(RigidBodyTest, ImpulseForceAndTorque) {
    // Gravity is shared by all tests in the process, so a test that clears it puts it back at its
    // end.
    RigidBodyWorld::SetGravity({0, 0, 0});
    auto* a = Body("A", {0, 0, 0}, RigidBody::Shape::Sphere, false);
    auto* b = Body("B", {10, 0, 0}, RigidBody::Shape::Sphere, false);
    a->AddForce({2, 0, 0}, engine::ForceMode::Impulse);  // mass 1: 2 m/s at once
    b->AddForce({2, 0, 0});                                // 2 m/s^2 during the next step
    // One long step keeps the sums simple: a moves 2 * 0.5 = 1 unit, while b gains 2 * 0.5 = 1
    // m/s.
    Steps(1, 0.5f);
    EXPECT_NEAR(a->Velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(b->Velocity().x, 1.0f, 1e-3f);
    EXPECT_NEAR(a->GetTransform()->Position().x, 1.0f, 1e-3f);
    a->AddTorque({0, 1, 0}, engine::ForceMode::Impulse);
    Steps(1);
    EXPECT_GT(a->AngularVelocity().y, 0.1f);
    engine::DestroyImmediate(a->GetGameObject());
    engine::DestroyImmediate(b->GetGameObject());
    RigidBodyWorld::SetGravity({0, -9.81f, 0});
}

TEST(RigidBodyTest, BouncerWallSendsTheBodyBack) {
    RigidBodyWorld::SetGravity({0, 0, 0});
    auto* wall = Body("Wall", {3, 0, 0}, RigidBody::Shape::Box, true, {1, 10, 10});
    auto* ball = Body("Ball", {0, 0, 0}, RigidBody::Shape::Sphere, false);
    // Restitution is changed while the object is inactive because a body takes its fields when it
    // is enabled.
    wall->GetGameObject()->SetActive(false);
    wall->restitution = 1.0f;
    wall->GetGameObject()->SetActive(true);
    ball->GetGameObject()->SetActive(false);
    ball->restitution = 1.0f;
    ball->GetGameObject()->SetActive(true);
    // Must come after the switching off and on, which would reset the speed to zero.
    ball->SetVelocity({5, 0, 0});
    // One second. The wall's near face is at 3 - 0.5 = 2.5, so a ball of radius 0.5 touches it at
    // x = 2 after 0.4 s and has 0.6 s left to travel back.
    Steps(50);
    EXPECT_LT(ball->Velocity().x, -2.0f);
    EXPECT_LT(ball->GetTransform()->Position().x, 2.5f);
    engine::DestroyImmediate(ball->GetGameObject());
    engine::DestroyImmediate(wall->GetGameObject());
    RigidBodyWorld::SetGravity({0, -9.81f, 0});
}

TEST(RigidBodyTest, AnOffCentreImpulseAlsoTurnsTheBody) {
    RigidBodyWorld::SetGravity({0, 0, 0});
    struct Case {
        Vector3 at;
        float spinY;  // sign of the turn about Y
    } cases[] = {{{0, 0, 0}, 0.0f}, {{0, 0, 0.5f}, 1.0f}, {{0, 0, -0.5f}, -1.0f}};
    for (const auto& c : cases) {
        auto* ball = Body("Ball", {0, 0, 0}, RigidBody::Shape::Sphere, false);
        ball->AddForceAtPosition({1, 0, 0}, c.at, engine::ForceMode::Impulse);
        Steps(1);
        // The push along x is the same wherever the impulse lands; only the spin depends on the
        // point.
        EXPECT_NEAR(ball->Velocity().x, 1.0f, 1e-3f);
        const float spin = ball->AngularVelocity().y;
        // Zero needs its own check: spin * 0 could never exceed 0.1.
        if (c.spinY == 0)
            EXPECT_NEAR(spin, 0.0f, 1e-5f);
        else
            EXPECT_GT(spin * c.spinY, 0.1f) << c.at.z;  // r x F about Y is z * Fx
        engine::DestroyImmediate(ball->GetGameObject());
    }
    RigidBodyWorld::SetGravity({0, -9.81f, 0});
}

TEST(RigidBodyTest, DragSetInTheWorldSlowsTheBody) {
    RigidBodyWorld::SetGravity({0, 0, 0});
    auto* free = Body("Free", {0, 0, 0}, RigidBody::Shape::Sphere, false);
    // Five units above the other ball, so the two never touch and drag is the only difference
    // between them.
    auto* damped = Body("Damped", {0, 5, 0}, RigidBody::Shape::Sphere, false);
    // Called once the body is live, so it has to reach the simulated body as well as the field
    // checked below.
    damped->SetDrag(0.5f);
    EXPECT_EQ(damped->drag, 0.5f);
    free->SetVelocity({1, 0, 0});
    damped->SetVelocity({1, 0, 0});
    Steps(50);
    EXPECT_NEAR(free->Velocity().x, 1.0f, 1e-3f);
    EXPECT_LT(damped->Velocity().x, 0.6f);
    engine::DestroyImmediate(free->GetGameObject());
    engine::DestroyImmediate(damped->GetGameObject());
    RigidBodyWorld::SetGravity({0, -9.81f, 0});
}

// A body switched off and on again is a fresh body made from its fields of that moment: no speed
// or spin kept, and a size, scale or kind changed meanwhile takes effect. It rests and moves as a
// body made new with the same fields, beside it on the floor.
TEST(RigidBodyTest, ABodyEnabledAgainActsAsANewOne) {
    // The change is applied to both bodies while they are off. restY is the expected height of the
    // centre: the radius above the floor, doubled by a scale of 2 (0.5 * 2 = 1), or the starting 3
    // for a kinematic body that does not fall.
    struct Case {
        const char* change;
        void (*apply)(RigidBody&);
        float restY;
    } cases[] = {
        {"nothing", [](RigidBody&) {}, 0.5f},
        {"radius", [](RigidBody& b) { b.radius = 1.0f; }, 1.0f},
        {"scale", [](RigidBody& b) { b.GetTransform()->SetLocalScale({2, 2, 2}); }, 1.0f},
        {"kinematic", [](RigidBody& b) { b.isKinematic = true; }, 3.0f},
    };
    auto* floor = Body("Floor", {0, -0.5f, 0}, RigidBody::Shape::Box, true, {40, 1, 40});
    for (const auto& c : cases) {
        auto* reused = Body("Reused", {-5, 3, 0}, RigidBody::Shape::Sphere, false);
        // Two seconds, enough to fall 2.5 units and land, so the body has a past of contacts
        // before it is switched off.
        Steps(100);
        reused->SetVelocity({5, 0, 1});
        reused->AddTorque({0, 3, 0}, engine::ForceMode::Impulse);
        // No step runs before the body is disabled, so this force is still pending and must be
        // dropped along with the speed and spin.
        reused->AddForce({0, 50, 0});
        reused->SetEnabled(false);
        c.apply(*reused);
        // The pose is set while the body is off, so it is enabled at the same height and rotation
        // as its twin.
        reused->GetTransform()->SetPositionAndRotation({-5, 3, 0}, engine::Quaternion::identity);
        reused->SetEnabled(true);
        EXPECT_EQ(reused->Velocity(), Vector3::zero) << c.change;
        EXPECT_EQ(reused->AngularVelocity(), Vector3::zero) << c.change;

        auto* fresh = Body("Fresh", {5, 3, 0}, RigidBody::Shape::Sphere, false);
        fresh->GetGameObject()->SetActive(false);
        c.apply(*fresh);
        fresh->GetGameObject()->SetActive(true);
        Steps(150);
        const Vector3 a = reused->GetTransform()->Position(), b = fresh->GetTransform()->Position();
        EXPECT_NEAR(a.y, c.restY, 0.1f) << c.change;
        // The twin is compared far more tightly than restY, so even a small leftover of the old
        // state would show.
        EXPECT_NEAR(a.y, b.y, 1e-3f) << c.change;
        // The starts are at x = -5 and x = 5, so without sideways drift the difference stays -10.
        EXPECT_NEAR(a.x - b.x, -10.0f, 1e-3f) << c.change;
        EXPECT_NEAR(a.z, b.z, 1e-3f) << c.change;
        engine::DestroyImmediate(reused->GetGameObject());
        engine::DestroyImmediate(fresh->GetGameObject());
    }
    engine::DestroyImmediate(floor->GetGameObject());
}

TEST(RigidBodyTest, TheFrameLoopStepsTheWorldInItsFixedSteps) {
    // The clock is global state: it is kept here and put back once the inner block has destroyed
    // the player.
    auto saved = engine::Time::ClockPtr();
    {
        engine::Player player(std::make_shared<engine::ManualClock>());
        RigidBodyWorld::SetGravity({0, 0, 0});
        auto* ball = Body("Ball", {0, 0, 0}, RigidBody::Shape::Sphere, false);
        ball->SetVelocity({1, 0, 0});
        // Nothing calls Step here; the player's ticks have to do it. The tolerance leaves room for
        // time not yet used by a fixed step: at 1 unit per second, 0.02 s is 0.02 units.
        for (int i = 0; i < 100; ++i) player.Tick(0.01f);  // one game second
        EXPECT_NEAR(ball->GetTransform()->Position().x, 1.0f, 0.03f);
        engine::DestroyImmediate(ball->GetGameObject());
        RigidBodyWorld::SetGravity({0, -9.81f, 0});
    }
    engine::Time::SetClock(saved);
}

}  // namespace
