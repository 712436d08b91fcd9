// A projectile's thrown move: the end on time, arcs and wobble, clamped overshoot.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/survival/ArcMover.h"

namespace {

using engine::Vector3;

// Owns the projectile and counts the finish calls. The callback from Params captures this, so a
// Move must outlive the ArcMove built from it; the tests declare it first for that reason.
struct Move {
    engine::GameObject* object = engine::GameObject::Create("bullet");
    int finished = 0;
    ArcMoveParams Params(Vector3 end, float duration) {
        ArcMoveParams p;
        p.target = object->GetTransform();
        p.endPosition = end;
        p.duration = duration;
        p.onFinish = [this] { ++finished; };
        return p;
    }
    ~Move() { engine::DestroyImmediate(object); }
};

TEST(ArcMoverTest, ZeroDurationEndsAtOnce) {
    Move m;
    ArcMove move(m.Params({3, 0, 4}, 0));
    EXPECT_TRUE(move.Step(0.016f));
    EXPECT_EQ(m.finished, 1);
    EXPECT_EQ(m.object->GetTransform()->Position(), Vector3(3, 0, 4));
    // A finished move keeps returning true but must not call onFinish again.
    EXPECT_TRUE(move.Step(0.016f));
    EXPECT_EQ(m.finished, 1);
}

TEST(ArcMoverTest, WobbleOnlyWithAmplitudeAndADirection) {
    const Vector3 start(0, 0, 0), end(10, 0, 0);
    struct Case {
        const char* name;
        Vector3 end;
        bool arc;
        float amplitude;
        Vector3 at025;
    };
    // At a quarter of the way from x 0 to x 10, x is 2.5. With amplitude 2 the wobble's sine of 1
    // gives z = 2. Coincident ends have no direction and so no side to wobble to.
    const Case cases[] = {
        {"straight, no wobble", end, false, 0, {2.5f, 0, 0}},
        {"arc, no wobble", end, true, 0, {2.5f, 0.375f, 0}},
        {"straight wobble sideways", end, false, 2, {2.5f, 0, 2}},  // sin(0.25 * 1 * 2 pi) = 1; side = dir x up
        {"coincident ends: no wobble", start, false, 2, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Vector3 p = ArcMove::PositionAt(start, c.end, c.arc, 0.25f, c.amplitude, 1);
        EXPECT_NEAR(p.x, c.at025.x, 1e-4) << c.name;
        EXPECT_NEAR(p.y, c.at025.y, 1e-4) << c.name;
        EXPECT_NEAR(p.z, c.at025.z, 1e-4) << c.name;
    }
}

TEST(ArcMoverTest, OvershootHeldAtTheEndAndHomingTakesDistanceOverSpeed) {
    Move m;
    auto params = m.Params({5, 0, 0}, ArcMover::Duration(5, 10));
    params.useArc = false;
    // The curve reaches 1 at two thirds of 0.5 s, about 0.33 s, hence the check from 0.35 s on.
    // Without the clamp, x would run on towards 7.5.
    params.curve = [](float f) { return f * 1.5f; };  // overshoots past two thirds
    ArcMove move(params);
    float elapsed = 0;
    while (!move.Step(0.05f)) {
        elapsed += 0.05f;
        if (elapsed > 0.35f) { EXPECT_NEAR(m.object->GetTransform()->Position().x, 5.0f, 1e-4); }
    }
    // The step that finishes is not added to elapsed, so the sum may end one step of 0.05 short of
    // 0.5.
    EXPECT_NEAR(elapsed, 0.5f, 0.051f);
    EXPECT_EQ(m.finished, 1);
    // Speed 0 gives duration 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(ArcMover::Duration(5, 0), 0.0f);
}

}  // namespace
