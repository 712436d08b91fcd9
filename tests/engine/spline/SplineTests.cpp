// Catmull-Rom spline by arc length, the follower, the path tween, the input reader and sensors.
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
#include "engine/input/Joystick.h"
#include "engine/physics/ObstacleSensors.h"
#include "engine/physics/Physics.h"
#include "engine/spline/Spline.h"
#include "engine/tween/PathTween.h"

using namespace engine;

namespace {

// Spaces the points evenly along +z from 0 to length, so 4 points over 10 units lie at 0, 3.33,
// 6.67 and 10. At least two points are needed, because the spacing divides by points - 1.
CatmullRomSpline Line(float length, int points = 2) {
    CatmullRomSpline s;
    std::vector<CatmullRomSpline::Point> p;
    for (int i = 0; i < points; ++i) p.push_back({{0, 0, length * i / (points - 1)}, Vector3::forward});
    s.SetPoints(p);
    return s;
}

// A bent track: out along z, round a corner, back along x.
CatmullRomSpline Bent() {
    CatmullRomSpline s;
    // The points are unevenly spaced, about 20, 14.1, 20 and 14.1 apart, so equal steps in point
    // index are not equal steps in arc length.
    s.SetPoints({{{0, 0, 0}, {}}, {{0, 0, 20}, {}}, {{10, 0, 30}, {}}, {{30, 0, 30}, {}}, {{40, 0, 20}, {}}});
    return s;
}

TEST(SplineTest, StraightLineLengthsAndPoints) {
    const auto s = Line(10, 4);
    EXPECT_NEAR(s.Length(), 10, 1e-4);
    EXPECT_NEAR(s.Length(0.25f, 0.75f), 5, 1e-4);
    // A range whose end lies before its start has length 0, not a negative one.
    EXPECT_EQ(s.Length(0.8f, 0.2f), 0);
    struct Case {
        float percent, z;
    } cases[] = {{0, 0}, {0.5f, 5}, {1, 10}, {-1, 0}, {2, 10}, {0.3f, 3}};
    // percent is a share of the arc length and is held within 0 to 1: -1 reads as the start and 2
    // as the end.
    for (const auto& c : cases) {
        const auto sample = s.Evaluate(c.percent);
        EXPECT_NEAR(sample.position.z, c.z, 1e-3) << c.percent;
        EXPECT_NEAR(sample.forward.z, 1, 1e-4) << c.percent;
    }
    // Travel takes a starting percent and a distance in units, and returns the new percent: 0.5 +
    // 2.5 / 10 = 0.75. Below, 0.9 + 5 / 10 would be 1.4 and is held at exactly 1.
    EXPECT_NEAR(s.Travel(0.5f, 2.5f), 0.75f, 1e-5);
    EXPECT_EQ(s.Travel(0.9f, 5), 1);
}

// Without points, or with a single one, the length is 0 and there is nothing to divide by, so
// Project answers 0. A single point is returned for a percent of 0.7 too.
TEST(SplineTest, DegenerateSplines) {
    CatmullRomSpline none;
    none.Rebuild();
    EXPECT_EQ(none.Length(), 0);
    EXPECT_EQ(none.Project({1, 2, 3}), 0);
    CatmullRomSpline one;
    one.SetPoints({{{4, 0, 4}, {}}});
    EXPECT_EQ(one.Length(), 0);
    EXPECT_EQ(one.EvaluatePosition(0.7f), (Vector3{4, 0, 4}));
    EXPECT_EQ(one.Project({0, 0, 0}), 0);
}

TEST(SplineTest, CurvePassesThroughItsPoints) {
    const auto s = Bent();
    for (const auto& p : s.Points()) {
        // A round trip: Project turns the point into a percent, and evaluating that percent must
        // lead back to the point.
        const float at = s.Project(p.position);
        EXPECT_LT(Vector3::Distance(s.EvaluatePosition(at), p.position), 1e-3) << p.position;
    }
}

TEST(SplineTest, ProjectMatchesADenseScan) {
    const auto s = Bent();
    // The grid reaches 5 units beyond the track on its sides, so it also covers points whose
    // nearest place is an end of the curve. The curve lies at y = 0 and the points at y = 1, so
    // each is at least 1 unit away from it.
    for (float x = -5; x <= 45; x += 3.7f)
        for (float z = -5; z <= 35; z += 4.1f) {
            const Vector3 p{x, 1, z};
            float best = 1e30f, bestAt = 0;
            // On a track of roughly 70 units the samples lie about 0.0035 apart, fine enough for
            // the scan's smallest distance to be well within the 1e-3 tolerance.
            for (int i = 0; i <= 20000; ++i) {
                const float at = i / 20000.0f;
                const float d = (s.EvaluatePosition(at) - p).sqrMagnitude();
                if (d < best) best = d, bestAt = at;
            }
            const float got = s.Project(p);
            // Equal distance, whichever of two equally near points it picked.
            EXPECT_NEAR(std::sqrt((s.EvaluatePosition(got) - p).sqrMagnitude()), std::sqrt(best), 1e-3) << p;
            (void)bestAt;
        }
}

TEST(SplineFollowerTest, ClampStopsAtTheEndAndTellsOnce) {
    auto s = Line(10);
    SplineFollower f;
    f.spline = &s;
    f.speed = 4;
    int ends = 0;
    f.onEndReached = [&] { ++ends; };
    // Speed 4 on 10 units moves 0.4 a step: 0.4, 0.8, then held at 1 in the third. The seven steps
    // after that stay at the end without calling onEndReached again.
    for (int i = 0; i < 10; ++i) f.Step(1);
    EXPECT_EQ(f.percent, 1);
    EXPECT_EQ(ends, 1);
    // The end does not hold the follower fast: with a negative speed it leaves again, 1 - 0.4 =
    // 0.6.
    f.speed = -4;
    f.Step(1);
    EXPECT_NEAR(f.percent, 0.6f, 1e-5);
}

TEST(SplineFollowerTest, PingPongTurnsAtBothEnds) {
    auto s = Line(10);
    SplineFollower f;
    f.spline = &s;
    f.wrap = SplineFollower::Wrap::PingPong;
    f.speed = 4;
    int ends = 0;
    f.onEndReached = [&] { ++ends; };
    // In the third step 0.8 + 0.4 = 1.2 passes the end by 0.2 and folds back to 0.8, with the
    // direction now -1. The fifth lands on 0 and turns at once. Only the far end calls
    // onEndReached, so ends stays at 1 there.
    struct Step {
        float percent;
        int direction, ends;
    } steps[] = {{0.4f, 1, 0}, {0.8f, 1, 0}, {0.8f, -1, 1}, {0.4f, -1, 1}, {0.0f, 1, 1}, {0.4f, 1, 1}};
    for (const auto& st : steps) {
        f.Step(1);
        EXPECT_NEAR(f.percent, st.percent, 1e-5);
        EXPECT_EQ(f.Direction(), st.direction);
        EXPECT_EQ(ends, st.ends);
    }
    f.enabled = false;
    f.Step(1);
    EXPECT_NEAR(f.percent, 0.4f, 1e-5);
}

TEST(SplineFollowerTest, OffsetIsSidewaysAndUp) {
    auto s = Line(10);
    SplineFollower f;
    f.spline = &s;
    // Position works from percent and offset alone, so no Step is needed: half of 10 units gives z
    // = 5.
    f.percent = 0.5f;
    f.offset = {2, 1};
    const Vector3 p = f.Position();
    EXPECT_NEAR(p.x, 2, 1e-4);  // right of +z is +x
    EXPECT_NEAR(p.y, 1, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-3);
}

class EngineFrameTest : public ::testing::Test {
protected:
    EngineFrameTest() {
        Log::SetConsole(false);
        player = std::make_unique<Player>(std::make_shared<ManualClock>());
        Time::SetFixedDeltaTime(0.02f);
    }
    ~EngineFrameTest() override {
        // Members are destroyed only after this body has run, so the player is reset by hand to
        // let its teardown happen while the console is still off.
        player.reset();
        Log::SetConsole(true);
    }
    std::unique_ptr<Player> player;
};

TEST_F(EngineFrameTest, PathTweenRunsAtEvenSpeedFromTheStart) {
    auto* go = GameObject::Create("Bird");
    go->GetTransform()->SetPosition({0, 0, 0});
    // The path begins at the object's own position, so the way is 10 units along z and 10 along x,
    // 20 units in 2 s.
    tween::DOPath(go->GetTransform(), {{0, 0, 10}, {10, 0, 10}}, 2);
    player->Tick(0.0f);  // the tween starts counting in the next frame
    player->Tick(1.0f);
    EXPECT_LT(Vector3::Distance(go->GetTransform()->Position(), {0, 0, 10}), 1e-3);
    // 1.5 s at 10 units a second is 15 units: 10 to the corner and 5 along x.
    player->Tick(0.5f);
    EXPECT_LT(Vector3::Distance(go->GetTransform()->Position(), {5, 0, 10}), 1e-3);
    EXPECT_NEAR(go->GetTransform()->Forward().x, 1, 1e-3);  // looks along its way
    // This brings the time to 2.1 s, past the duration, and the object stays on the last point.
    player->Tick(0.6f);
    EXPECT_LT(Vector3::Distance(go->GetTransform()->Position(), {10, 0, 10}), 1e-3);
    EXPECT_EQ(tween::PolylineAt({}, 0.5f), Vector3::zero);
}

TEST_F(EngineFrameTest, InputReaderCopiesItsStickWhileHeld) {
    auto* stick = GameObject::Create("Movement")->AddComponent<Joystick>();
    stick->joystickName = "Movement";
    auto* reader = GameObject::Create("Rider")->AddComponent<InputReader>();
    // The reader and the stick are on separate objects and are tied together only by this equal
    // name.
    reader->joystickName = "Movement";
    stick->DriverPress({0, 1});
    player->Tick(0.02f);
    EXPECT_EQ(reader->axisInput, (Vector2{0, 1}));
    // Releasing must bring the reader back to zero; it does not keep the last direction held.
    stick->DriverRelease();
    player->Tick(0.02f);
    EXPECT_EQ(reader->axisInput, Vector2{});
    auto* own = GameObject::Create("Ai")->AddComponent<InputReader>();
    own->axisInput = {1, 0};
    player->Tick(0.02f);
    EXPECT_EQ(own->axisInput, (Vector2{1, 0}));  // no stick: kept as written
}

TEST_F(EngineFrameTest, SensorsWeighHitsAndSkipTheirOwnBody) {
    auto* car = GameObject::Create("Car");
    car->AddComponent<BoxCollider>();  // its own body is no obstacle
    auto* sensors = car->AddComponent<ObstacleSensors>();
    for (float x : {-0.5f, 0.5f}) {
        auto* mount = GameObject::Create("Sensor", car->GetTransform());
        mount->GetTransform()->SetLocalPosition({x, 0, 0});
        sensors->sensors.push_back({Ref<Transform>(mount->GetTransform()), 0, {}});
    }
    sensors->Scan();
    EXPECT_FALSE(sensors->obstacleInPath);
    auto* wall = GameObject::Create("Wall");
    // The wall is centred at z = 2 with a depth of 1, so its near face is at z = 1.5.
    wall->GetTransform()->SetPosition({1, 0, 2});
    wall->AddComponent<BoxCollider>()->size = {1, 1, 1};  // covers x 0.5..1.5: the right ray only
    sensors->Scan();
    EXPECT_TRUE(sensors->obstacleInPath);
    EXPECT_EQ(sensors->sensors[0].weight, 0);
    // The weight falls with distance: a hit at 1.5 gives 1 - 1.5 / 4 = 0.625, while the sensor
    // that hits nothing stays at 0.
    EXPECT_NEAR(sensors->sensors[1].weight, 1 - 1.5f / 4, 1e-3);
    // The normal points out of the face that was hit, back towards the car.
    EXPECT_NEAR(sensors->sensors[1].hitNormal.z, -1, 1e-3);
}

}  // namespace
