// The rider's movement controller at 50 Hz.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/input/InputReader.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMaterial.h"
#include "game/race/TurboCharacterManager.h"

namespace {

using engine::Vector3;

// Each test gets a Player of its own on a manual clock, and no test here ticks it. A test calls
// PhysicsStep itself, so one call is one 0.02 s step and 50 calls are one second. Where a test
// needs the rider to travel, it moves the position by velocity * 0.02 itself.
class RiderControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        engine::Time::SetFixedDeltaTime(0.02f);
    }
    // The console comes back on only after the player is gone, so whatever its teardown logs stays
    // quiet too.
    void TearDown() override {
        player.reset();
        engine::Log::SetConsole(true);
    }
    // A bare rider with no collider, for tests that look only at turning and velocity. It repoints
    // body and input at the newest rider and leaves capsule as it was. The tuning set here is what
    // those tests count on: speed 10, at most 10 degrees of turn a step, 0.5 s of damping.
    TurboCharacterManager* Rider() {
        auto* go = engine::GameObject::Create("Rider");
        body = go->AddComponent<engine::Rigidbody>();
        input = go->AddComponent<engine::InputReader>();
        auto* m = go->AddComponent<TurboCharacterManager>();
        m->movementSpeed = 10;
        m->maxTurnAngle = 10;
        m->dampSpeedDown = 0.5f;
        return m;
    }
    // Heading in degrees, 0 along +z and growing towards +x: a forward of (1, 0, 0) gives atan2(1,
    // 0) = 1.5708, times 57.29578 = 90. The result lies between -180 and 180.
    float Yaw(TurboCharacterManager* m) {
        const Vector3 f = m->GetTransform()->Forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }
    // A rider as the race makes it: a capsule 1.6 tall standing on its position, on a racer
    // layer its ground checks leave out.
    TurboCharacterManager* Capsuled(Vector3 at) {
        auto* go = engine::GameObject::Create("Rider");
        go->SetLayer(8);
        go->GetTransform()->SetPosition(at);
        body = go->AddComponent<engine::Rigidbody>();
        auto* cap = go->AddComponent<engine::CapsuleCollider>();
        cap->radius = 0.4f;
        cap->height = 1.6f;
        // Half the height, so the capsule's bottom sits at the object's own position and a rider
        // at y 0 has its feet at y 0.
        cap->center = {0, 0.8f, 0};
        input = go->AddComponent<engine::InputReader>();
        auto* m = go->AddComponent<TurboCharacterManager>();
        // Every layer except 8, the one set above. The crouch test casts with the opposite mask, 1
        // << 8, to hit the rider and nothing else.
        m->groundMask = ~(1 << 8);
        capsule = cap;
        return m;
    }
    // A solid box given by its centre, not its base: centre y -0.5 with height 1 puts the top face
    // at y 0, which is how the tests below lay their floor. It keeps the layer it was created
    // with, so the rider's ground mask can see it.
    engine::BoxCollider* Block(Vector3 centre, Vector3 size, Vector3 euler = {}) {
        auto* go = engine::GameObject::Create("Block");
        go->GetTransform()->SetPosition(centre);
        go->GetTransform()->SetRotation(engine::Quaternion::Euler(euler.x, euler.y, euler.z));
        auto* b = go->AddComponent<engine::BoxCollider>();
        b->size = size;
        return b;
    }
    std::unique_ptr<engine::Player> player;
    // The parts of the rider made last. Only Capsuled sets capsule, so it stays null in tests that
    // use Rider alone, and all three pointers dangle once that rider is destroyed.
    engine::CapsuleCollider* capsule = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::InputReader* input = nullptr;
};

TEST_F(RiderControllerTest, KinematicBodiesGetNoWalkingVelocityOrLean) {
    auto* m = Rider();
    // The sideways input below would set a dynamic body moving, so the zeros checked after the
    // step come from this flag and not from a lack of input.
    body->isKinematic = true;
    input->axisInput = {1, 0};
    m->PhysicsStep();
    EXPECT_EQ(body->velocity, Vector3::zero);
    EXPECT_EQ(m->currentBlendValue, 0);
}

TEST_F(RiderControllerTest, InputBehindTurnsTenDegreesAStep) {
    auto* m = Rider();
    input->axisInput = {0, -1};  // straight behind
    for (int step = 1; step <= 3; ++step) {
        m->PhysicsStep();
        // Straight behind is 180 degrees away, far over the limit, so each step turns the full 10:
        // 10, 20, then 30. Both ways round are equally long, hence the absolute value.
        EXPECT_NEAR(std::fabs(Yaw(m)), 10.0f * step, 1e-3) << step;
    }
}

TEST_F(RiderControllerTest, InputTurnsWithTheCharacterCamerasYaw) {
    const struct {
        float cameraYaw;
        float expectedYaw;  // after one step of forward input, at most 10 degrees a step
    } cases[] = {{0, 0}, {5, 5}, {-7, -7}, {90, 10}};
    for (const auto& c : cases) {
        auto* m = Rider();
        auto* camera = engine::GameObject::Create("Camera");
        // The 30 degrees of pitch must make no difference: the expected headings follow from the
        // camera's yaw alone.
        camera->GetTransform()->SetRotation(engine::Quaternion::Euler(30, c.cameraYaw, 0));
        m->characterCamera = engine::Ref<engine::GameObject>(camera);
        input->axisInput = {0, 1};
        m->PhysicsStep();
        // Yaws of 5 and -7 are within one step's reach and are met exactly; 90 is cut to 10.
        EXPECT_NEAR(Yaw(m), c.expectedYaw, 1e-3) << c.cameraYaw;
        engine::DestroyImmediate(camera);
        // A new rider each round starts again from yaw 0; a kept one would carry over the turn of
        // the case before.
        engine::DestroyImmediate(m->GetGameObject());
    }
}

TEST_F(RiderControllerTest, NoInputSlowsToRestStillCarriedByMomentum) {
    auto* m = Rider();
    input->axisInput = {0, 1};
    // 100 steps are 2 s, four times the damping time, enough to come within 0.05 of the full speed
    // of 10.
    for (int i = 0; i < 100; ++i) m->PhysicsStep();
    EXPECT_NEAR(body->velocity.z, 10, 0.05f);
    input->axisInput = {};
    m->PhysicsStep();
    const float after = body->velocity.z;
    EXPECT_LT(after, 10);
    EXPECT_GT(after, 9);  // a 0.5 s damping, not a stop
    // Another 8 s, long enough for the smoothed speed to fade to almost nothing.
    for (int i = 0; i < 400; ++i) m->PhysicsStep();
    EXPECT_NEAR(body->velocity.magnitude(), 0, 0.01f);
}

TEST_F(RiderControllerTest, GroundStepWallAndSlopeChecks) {
    // The rider at the origin faces +z; the floor's top is y 0 unless the case tilts it.
    struct Case {
        const char* name;
        // Height of the feet over the floor's top: 0 counts as grounded, 0.5 and 3 do not.
        float riderY;
        Vector3 floorEuler;
        Vector3 blockCentre, blockSize;  // an obstacle ahead (size zero: none)
        // In these rows a low obstacle is either a step or a wall, not both: the kerb 0.4 high is
        // a step, the one 0.8 high a wall. The steep slope counts as wall and slope at once.
        bool grounded, step, wall, slope;
        float angle, friction;
    } cases[] = {
        {"flat", 0, {}, {}, {}, true, false, false, false, 0, 0.18f},
        {"half a metre up", 0.5f, {}, {}, {}, false, false, false, false, 0, 0.18f},
        {"out of reach", 3, {}, {}, {}, false, false, false, false, 0, 0.18f},
        // Faces 0.55 away: past the slope sphere (0.51), within the step (0.6) and wall (0.8) rays.
        {"kerb 0.4 high ahead", 0, {}, {0, 0.2f, 1.05f}, {4, 0.4f, 1}, true, true, false, false, 0, 0.18f},
        {"wall ahead", 0, {}, {0, 1, 1.05f}, {4, 2, 1}, true, false, true, false, 0, 0.18f},
        {"wall beside", 0, {}, {-1.05f, 1, 0}, {1, 2, 4}, true, false, true, false, 0, 0.18f},
        {"kerb too high to step", 0, {}, {0, 0.4f, 1.05f}, {4, 0.8f, 1}, true, false, true, false, 0, 0.18f},
        {"20 degree slope", 0, {-20, 0, 0}, {}, {}, true, false, false, true, 20, 0.18f},
        {"60 degree slope", 0, {-60, 0, 0}, {}, {}, true, false, true, true, 60, 0},  // too steep: friction 0; a wall uphill
    };
    for (const auto& c : cases) {
        // Made at the origin first, because its final place depends on its own rotation. Turning
        // (0, -0.5, 0) along with the box keeps the middle of the top face at the origin: a tilt
        // of -20 degrees gives about (0, -0.47, 0.17).
        auto* floor = Block({0, 0, 0}, {40, 1, 40}, c.floorEuler);
        // Its top face through the origin.
        floor->GetTransform()->SetPosition(floor->GetTransform()->Rotation() * Vector3{0, -0.5f, 0});
        engine::BoxCollider* block = c.blockSize.sqrMagnitude() > 0 ? Block(c.blockCentre, c.blockSize) : nullptr;
        auto* m = Capsuled({0, c.riderY, 0});
        // Two steps: the slope's weighting reads the angle the step before found.
        m->PhysicsStep();
        m->PhysicsStep();
        EXPECT_EQ(m->isGrounded, c.grounded) << c.name;
        EXPECT_EQ(m->isTouchingStep, c.step) << c.name;
        EXPECT_EQ(m->isTouchingWall, c.wall) << c.name;
        EXPECT_EQ(m->isTouchingSlope, c.slope) << c.name;
        EXPECT_NEAR(m->currentSurfaceAngle, c.angle, 0.05f) << c.name;
        // An assert and not an expect, since the next lines read through this pointer.
        ASSERT_NE(capsule->sharedMaterial, nullptr);
        EXPECT_NEAR(capsule->sharedMaterial->dynamicFriction, c.friction, 1e-6f) << c.name;
        // With Minimum the lower friction of the two touching materials counts, so the rider's 0
        // on the steep slope lets it slide whatever the ground is made of.
        EXPECT_EQ(capsule->sharedMaterial->frictionCombine, engine::PhysicsMaterialCombine::Minimum);
        if (c.wall) { EXPECT_NEAR(m->wallNormal.magnitude(), 1, 1e-3f) << c.name; }
        if (c.slope) { EXPECT_GT(m->forward.y, 0.01f) << c.name; }  // uphill along the ground
        // On flat ground: six times gravity straight down; at a step along the ground (none on the flat).
        if (c.grounded && !c.slope) {
            // Six times 9.81 is 58.86 downwards. The comparison is exact, so even a small sideways
            // part would fail it.
            EXPECT_EQ(m->gravityForce, c.step ? Vector3::zero : (Vector3{0, -6 * 9.81f, 0})) << c.name;
        }
        // Floor, block and rider all go before the next case, or its checks could find the
        // geometry of this one.
        engine::DestroyImmediate(floor->GetGameObject());
        if (block) engine::DestroyImmediate(block->GetGameObject());
        engine::DestroyImmediate(m->GetGameObject());
    }
}

TEST_F(RiderControllerTest, CrouchHalvesTheCapsuleOnlyOnTheGround) {
    Block({0, -0.5f, 0}, {40, 1, 40});
    auto* m = Capsuled({0, 0, 0});
    input->crouch = true;
    // A changed button is followed by Update and then the physics step; axisInput, in the other
    // tests, is set straight before PhysicsStep.
    m->Update();
    m->PhysicsStep();
    EXPECT_TRUE(m->isCrouch);
    EXPECT_FLOAT_EQ(capsule->height, 0.8f);
    // Height and centre halve together: 0.4 - 0.8 / 2 = 0, so the bottom does not move. Halving
    // the height alone would lift the feet to 0.4.
    EXPECT_FLOAT_EQ(capsule->center.y, 0.4f);  // feet stay at the ground
    engine::RaycastHit hit;
    // From y 5 straight down for 10 units, on the rider's layer only, so the floor cannot answer
    // and the hit is the capsule's top.
    ASSERT_TRUE(engine::Physics::Raycast(engine::Ray{{0, 5, 0}, {0, -1, 0}}, &hit, 10, 1 << 8));
    EXPECT_NEAR(hit.point.y, 0.8f, 1e-3f);  // the world sees the short capsule
    input->crouch = false;
    m->Update();
    m->PhysicsStep();
    EXPECT_FALSE(m->isCrouch);
    EXPECT_FLOAT_EQ(capsule->height, 1.6f);
    m->GetTransform()->SetPosition({0, 2, 0});  // in the air: no crouch
    input->crouch = true;
    m->Update();
    m->PhysicsStep();
    EXPECT_FALSE(m->isCrouch);
    EXPECT_FLOAT_EQ(capsule->height, m->GetOriginalColliderHeight());
}

TEST_F(RiderControllerTest, StepEventsFollowWhatTheStepFound) {
    Block({0, -0.5f, 0}, {40, 1, 40});
    auto* m = Capsuled({0, 2, 0});  // in the air
    m->minimumHorizontalSpeedToFastEvent = 4;
    m->minimumVerticalSpeedToLandEvent = 1;
    // Reading a missing key with [] inserts it with a count of 0. The checks on the whole map
    // therefore come before the ones that read single keys.
    std::map<std::string, int> raised;
    m->OnLand.Add([&] { ++raised["land"]; });
    m->OnFast.Add([&] { ++raised["fast"]; });
    m->OnSprint.Add([&] { ++raised["sprint"]; });
    m->OnCrouch.Add([&] { ++raised["crouch"]; });
    m->OnJump.Add([&] { ++raised["jump"]; });
    m->PhysicsStep();
    EXPECT_TRUE(raised.empty());
    m->GetTransform()->SetPosition({0, 0, 0});  // landed
    // Two grounded steps: the first may raise the landing, the second shows that staying on the
    // ground does not raise it again.
    m->PhysicsStep();
    m->PhysicsStep();
    EXPECT_EQ(raised, (std::map<std::string, int>{{"land", 1}}));  // once, at the landing
    raised.clear();
    input->axisInput = {0, 1};
    input->sprint = input->crouch = input->jump = true;
    m->Update();
    // One second of steps with the buttons held. Sprint, crouch and jump are raised on each step
    // and not just on the press, hence the counts of 50.
    for (int i = 0; i < 50; ++i) m->PhysicsStep();
    EXPECT_EQ(raised["sprint"], 50);
    EXPECT_EQ(raised["crouch"], 50);
    EXPECT_EQ(raised["jump"], 50);  // grounded, on the flat, no wall
    EXPECT_GT(raised["fast"], 0);   // crouched sprint: 20 × 0.248 ≈ 5 once up to speed
    EXPECT_LT(raised["fast"], 50);  // not from the first step
    EXPECT_EQ(raised["land"], 0);
}

TEST_F(RiderControllerTest, TwoRunsMatchBitForBit) {
    auto run = [this] {
        auto* m = Rider();
        std::vector<float> out;
        for (int i = 0; i < 200; ++i) {
            // The input depends on the step number alone, so both runs are fed the same curve.
            input->axisInput = {std::sin(i * 0.05f), std::cos(i * 0.03f)};
            m->PhysicsStep();
            body->GetTransform()->SetPosition(body->GetTransform()->Position() + body->velocity * 0.02f);
            out.push_back(body->velocity.x);
            out.push_back(body->velocity.z);
        }
        // The second run must not share the world with the first run's rider.
        engine::DestroyImmediate(m->GetGameObject());
        return out;
    };
    // Exact equality of all 400 floats, with no tolerance: a difference in the last bit of a
    // single step fails.
    EXPECT_EQ(run(), run());
}

}  // namespace

namespace {

// The rider's extra gravity at 50 Hz, with the body moved by its velocity after each step.
TEST_F(RiderControllerTest, TheAirPullsARiderOntoTheGroundBelowAndNowhereElse) {
    struct Case {
        const char* name;
        float startY;
        bool floor, kinematic;
        float endY;
        int withinSteps;  // settled on endY by then
    } cases[] = {
        {"a metre above the floor", 1, true, false, 0, 15},  // six times gravity: down in about 0.15 s
        {"sunk into the floor", -0.05f, true, false, 0, 1},
        {"over no ground", 1, false, false, 1, 1},
        {"kinematic above the floor", 1, true, true, 1, 1},
    };
    for (const auto& c : cases) {
        engine::BoxCollider* floor = c.floor ? Block({0, -0.5f, 0}, {40, 1, 40}) : nullptr;
        auto* m = Capsuled({0, c.startY, 0});
        body->isKinematic = c.kinematic;
        // Stays -1 if the height is never reached, which the check for at least 1 then reports.
        int settled = -1;
        float lowest = c.startY;
        for (int i = 1; i <= 60; ++i) {
            m->PhysicsStep();
            body->GetTransform()->SetPosition(body->GetTransform()->Position() + body->velocity * 0.02f);
            const float y = body->GetTransform()->Position().y;
            lowest = std::min(lowest, y);
            // Keeps the first arrival only. The height is checked again after all 60 steps, so a
            // rider that arrives and then drifts off still fails.
            if (settled < 0 && std::fabs(y - c.endY) < 1e-4f) settled = i;
        }
        EXPECT_GE(settled, 1) << c.name;
        EXPECT_LE(settled, c.withinSteps) << c.name;
        EXPECT_NEAR(body->GetTransform()->Position().y, c.endY, 1e-4f) << c.name;
        // The lower of start and end is the limit: the rider that starts at -0.05 may be there but
        // must not sink further, while one dropped from 1 must stop at 0.
        EXPECT_GT(lowest, std::min(c.startY, c.endY) - 1e-4f) << c.name;  // never through the floor
        EXPECT_NEAR(body->velocity.y, 0, 1e-6f) << c.name;
        if (floor) engine::DestroyImmediate(floor->GetGameObject());
        engine::DestroyImmediate(m->GetGameObject());
    }
}

TEST_F(RiderControllerTest, AJumpRisesAndComesBackDownOntoTheFloor) {
    auto* floor = Block({0, -0.5f, 0}, {40, 1, 40});
    auto* m = Capsuled({0, 0, 0});
    float top = 0;
    bool landed = false;
    for (int i = 0; i < 100; ++i) {
        // Set on the controller itself, for the second step alone; the first step runs without it,
        // on the floor.
        m->jump = i == 1;
        m->PhysicsStep();
        body->GetTransform()->SetPosition(body->GetTransform()->Position() + body->velocity * 0.02f);
        const float y = body->GetTransform()->Position().y;
        top = std::max(top, y);
        EXPECT_GT(y, -1e-4f) << i;
        // The steps around the take-off do not count, as the rider may still be grounded there.
        landed |= i > 2 && m->isGrounded;
    }
    EXPECT_GT(top, 0.5f);
    EXPECT_TRUE(landed);
    EXPECT_NEAR(body->GetTransform()->Position().y, 0, 1e-4f);
    engine::DestroyImmediate(floor->GetGameObject());
}

}  // namespace
