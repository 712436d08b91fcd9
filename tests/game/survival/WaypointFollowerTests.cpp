// The waypoint follower stepped by hand: its steering towards the target, bent by weighted
// sensors, and the course lines it logs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/InputReader.h"
#include "engine/physics/ObstacleSensors.h"
#include "game/survival/WaypointFollower.h"

namespace {

using engine::Vector3;

class WaypointFollowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        car = engine::GameObject::Create("Car");
        reader = car->AddComponent<engine::InputReader>();
        reader->joystickEnabled = false;
        follower = car->AddComponent<WaypointFollower>();
        follower->steppedByOwner = true;
        follower->moveSpeed = 2;
        target = engine::GameObject::Create("Target");
        target->GetTransform()->SetPosition({0, 3, 10});
        follower->SetTarget(target->GetTransform());
    }
    void TearDown() override {
        engine::DestroyImmediate(car);
        engine::DestroyImmediate(target);
    }
    // A sensor on the given side (local x) that hit a surface of `normal` with `weight`.
    void AddSensor(float side, float weight, Vector3 normal) {
        if (!sensors) follower->sensorScript = engine::Ref<engine::ObstacleSensors>(sensors = car->AddComponent<engine::ObstacleSensors>());
        auto* mount = engine::GameObject::Create("Sensor", car->GetTransform());
        mount->GetTransform()->SetLocalPosition({side, 0, 0});
        sensors->sensors.push_back({engine::Ref<engine::Transform>(mount->GetTransform()), weight, normal});
        sensors->obstacleInPath = true;
    }

    engine::GameObject* car = nullptr;
    engine::GameObject* target = nullptr;
    engine::InputReader* reader = nullptr;
    engine::ObstacleSensors* sensors = nullptr;
    WaypointFollower* follower = nullptr;
};

TEST_F(WaypointFollowerTest, SteersTowardsTheTargetUnlessWeightedSensorsBendIt) {
    struct Sensor {
        float side, weight;
        Vector3 normal;
    };
    struct Case {
        const char* name;
        std::vector<Sensor> sensors;
        bool avoids;
    } cases[] = {
        {"no sensor set", {}, false},
        {"only sensors of weight 0", {{1, 0, {-1, 0, 0}}, {-1, 0, {1, 0, 0}}}, false},
        {"head-on hits leave nothing to turn", {{1, 1, {0, 0, -1}}, {-1, 1, {0, 0, -1}}}, false},
        {"one hit on the right", {{1, 1, {-1, 0, 0}}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        sensors = nullptr;
        for (const auto& s : c.sensors) AddSensor(s.side, s.weight, s.normal);
        follower->Step(0.5f);
        if (!c.avoids) {
            EXPECT_EQ(follower->state, FollowState::FollowingPath);
            // Straight ahead on the ground (the target's height is ignored), speed × frame time.
            EXPECT_NEAR(reader->axisInput.x, 0, 1e-5);
            EXPECT_NEAR(reader->axisInput.y, 1, 1e-5);
            continue;
        }
        EXPECT_EQ(follower->state, FollowState::AvoidingObstacle);
        EXPECT_EQ(reader->axisInput, engine::Vector2{}) << "the input is kept while the avoidance is found";
        // Turned 30 degrees left of forward, at strength 5, half way by the smoothing.
        EXPECT_NEAR(follower->avoidanceVector.x, -0.5f * 5 * 1, 1e-4);
        EXPECT_NEAR(follower->avoidanceVector.z, 0.8660254f * 5 * 1, 1e-4);
        follower->Step(0.5f);
        EXPECT_EQ(follower->state, FollowState::FollowingPath) << "one frame of avoidance";
        EXPECT_EQ(reader->axisInput, engine::Vector2{});
    }
}

TEST_F(WaypointFollowerTest, TheInputScalesWithTheFrameTimeAndIsZeroAtTheTarget) {
    follower->Step(0.25f);
    EXPECT_NEAR(reader->axisInput.y, 0.5f, 1e-5);
    follower->Step(0.125f);
    EXPECT_NEAR(reader->axisInput.y, 0.25f, 1e-5);
    target->GetTransform()->SetPosition({0, 0, 0});
    follower->Step(0.25f);
    EXPECT_EQ(reader->axisInput, engine::Vector2{});
    follower->isEnd = true;
    reader->axisInput = {7, 7};
    follower->Step(0.25f);
    EXPECT_EQ(reader->axisInput, (engine::Vector2{7, 7})) << "an ended follower writes nothing";
}

// The course lines come once per change of course, not once per frame, although the frames
// alternate between finding the avoidance and keeping it while the obstacle stays.
TEST_F(WaypointFollowerTest, LogsEachChangeOfCourseOnce) {
    engine::LogCapture capture;
    for (int i = 0; i < 5; ++i) follower->Step(0.02f);
    AddSensor(1, 1, {-1, 0, 0});
    for (int i = 0; i < 8; ++i) follower->Step(0.02f);
    sensors->obstacleInPath = false;
    for (int i = 0; i < 5; ++i) follower->Step(0.02f);
    EXPECT_EQ(capture.Texts(engine::LogLevel::Info), (std::vector<std::string>{"跟随目标点", "避免障碍物", "跟随目标点"}));
}

}  // namespace
