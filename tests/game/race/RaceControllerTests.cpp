// The rider's movement controller at 50 Hz.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputReader.h"
#include "engine/physics/Physics.h"
#include "game/classes1/race/TurboCharacterManager.h"

namespace {

using engine::Vector3;

class RiderControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        engine::Time::SetFixedDeltaTime(0.02f);
    }
    void TearDown() override {
        player.reset();
        engine::Log::SetConsole(true);
    }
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
    float Yaw(TurboCharacterManager* m) {
        const Vector3 f = m->GetTransform()->Forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }
    std::unique_ptr<engine::Player> player;
    engine::Rigidbody* body = nullptr;
    engine::InputReader* input = nullptr;
};

TEST_F(RiderControllerTest, KinematicBodiesGetNoWalkingVelocityOrLean) {
    auto* m = Rider();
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
        EXPECT_NEAR(std::fabs(Yaw(m)), 10.0f * step, 1e-3) << step;
    }
}

TEST_F(RiderControllerTest, NoInputSlowsToRestStillCarriedByMomentum) {
    auto* m = Rider();
    input->axisInput = {0, 1};
    for (int i = 0; i < 100; ++i) m->PhysicsStep();
    EXPECT_NEAR(body->velocity.z, 10, 0.05f);
    input->axisInput = {};
    m->PhysicsStep();
    const float after = body->velocity.z;
    EXPECT_LT(after, 10);
    EXPECT_GT(after, 9);  // a 0.5 s damping, not a stop
    for (int i = 0; i < 400; ++i) m->PhysicsStep();
    EXPECT_NEAR(body->velocity.magnitude(), 0, 0.01f);
}

TEST_F(RiderControllerTest, TwoRunsMatchBitForBit) {
    auto run = [this] {
        auto* m = Rider();
        std::vector<float> out;
        for (int i = 0; i < 200; ++i) {
            input->axisInput = {std::sin(i * 0.05f), std::cos(i * 0.03f)};
            m->PhysicsStep();
            body->GetTransform()->SetPosition(body->GetTransform()->Position() + body->velocity * 0.02f);
            out.push_back(body->velocity.x);
            out.push_back(body->velocity.z);
        }
        engine::DestroyImmediate(m->GetGameObject());
        return out;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
