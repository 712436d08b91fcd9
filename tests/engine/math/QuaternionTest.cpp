/*
 * Checks how quaternions are built from Euler angles, axes and directions, turned back into
 * angles, blended and compared. Angles are in degrees. A rotation has two quaternions, q and -q,
 * and can have several sets of Euler angles, so results mostly go through the tolerant helpers; ==
 * serves where the sign must match too. The expected vectors also fix the conventions: a positive
 * turn about y takes forward to right, and a product applies its right-hand factor first.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/math/MathTestUtil.h"
#include "engine/math/Quaternion.h"

using engine::Quaternion;
using engine::Vector3;
using mathtest::Near;
using mathtest::SameAngles;
using mathtest::SameRotation;

namespace {

// Flipping all four components gives the same rotation with the opposite sign. It feeds the tests
// the representation that lies on the far side.
Quaternion Neg(const Quaternion& q) { return {-q.x, -q.y, -q.z, -q.w}; }

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // The rows with two angles tell the order apart. For (90, 90, 0), the x turn takes forward to
    // down and the y turn leaves it there; with y first, forward would end at right.
    struct Case {
        Vector3 euler, in, out;
    } cases[] = {
        {{0, 90, 0}, Vector3::forward, Vector3::right},
        {{90, 0, 0}, Vector3::forward, Vector3::down},
        {{0, 0, 90}, Vector3::right, Vector3::up},
        {{90, 90, 0}, Vector3::forward, Vector3::down},
        {{90, 90, 0}, Vector3::right, Vector3::back},
        // Z first: up -> left, then Y: left -> forward. (Y first would give left.)
        {{0, 90, 90}, Vector3::up, Vector3::forward},
        {{90, 0, 90}, Vector3::right, Vector3::forward},
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out)) << c.euler;
    EXPECT_EQ(Quaternion::Euler(0, 0, 0), Quaternion::identity);
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    // At x = 90 the y result is 30 - 20 = 10, at x = -90 it is 30 + 20 = 50, both with z = 0. For
    // x = 100 the answer is 180 - 100 = 80 with y and z turned by 180.
    struct Case {
        Vector3 in, expected;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}},      {{45, 0, 0}, {45, 0, 0}},        {{0, 270, 0}, {0, 270, 0}},
        {{330, 120, 45}, {330, 120, 45}},  {{80, 200, 300}, {80, 200, 300}}, {{0, 0, 0}, {0, 0, 0}},
        {{89.5f, 10, 20}, {89.5f, 10, 20}}, {{271, 350, 5}, {271, 350, 5}},
        {{-10, 370, 0}, {350, 10, 0}},     {{0, -90, -45}, {0, 270, 315}},
        // Beyond the pole the same rotation comes back with x in range.
        {{100, 0, 0}, {80, 180, 180}},
        // Straight up or down: z folds into y.
        {{90, 30, 0}, {90, 30, 0}},        {{270, 30, 0}, {270, 30, 0}},   {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const auto& c : cases) {
        Vector3 out = Quaternion::Euler(c.in).eulerAngles();
        EXPECT_TRUE(SameAngles(out, c.expected, 2e-3f)) << "Euler" << c.in;
        // Compares the rotation as well, independently of which triple was returned.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(out), Quaternion::Euler(c.in))) << "Euler" << c.in;
        // SameAngles ignores whole turns and would accept -10 for 350, so the range [0, 360) needs
        // its own check.
        for (float a : {out.x, out.y, out.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }

    // Arbitrary rotations survive a round trip through Euler angles.
    uint32_t seed = 12345;
    // A small generator with a fixed seed, so that a failing rotation can be reproduced. The
    // unsigned arithmetic wraps by design. The top 24 bits fit a float exactly, and dividing by
    // 2^24 and rescaling puts the result in [-1, 1).
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    };
    for (int i = 0; i < 500; ++i) {
        // Braces evaluate their elements left to right, so the four draws land in x, y, z, w in a
        // fixed order.
        Quaternion q = Quaternion::Normalize({next(), next(), next(), next()});
        EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q, 0.05f)) << q;
    }
}

TEST(Quaternion, LookRotation) {
    // Neither vector has to be of unit length or at right angles to the other: (0, -1, 1) with up
    // gives a 45 degree pitch downwards. A zero forward gives the identity.
    struct Case {
        Vector3 forward, up;
        Quaternion expected;
    } cases[] = {
        {Vector3::forward, Vector3::up, Quaternion::identity},
        {Vector3::right, Vector3::up, Quaternion::Euler(0, 90, 0)},
        {Vector3::back, Vector3::up, Quaternion::Euler(0, 180, 0)},
        {{0, 0, 5}, {0, 3, 0}, Quaternion::identity},
        {Vector3::forward, Vector3::right, Quaternion::Euler(0, 0, 270)},
        {{0, -1, 1}, Vector3::up, Quaternion::Euler(45, 0, 0)},
        {Vector3::zero, Vector3::up, Quaternion::identity},
        // Up parallel to forward: the shortest turn from forward.
        {Vector3::up, Vector3::up, Quaternion::Euler(270, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(SameRotation(Quaternion::LookRotation(c.forward, c.up), c.expected)) << c.forward << " " << c.up;
    }

    // The result looks along forward and keeps up on the side of upwards.
    Vector3 dir(1, 2, -3), up(0.3f, 1, 0.2f);
    Quaternion q = Quaternion::LookRotation(dir, up);
    EXPECT_TRUE(Near(q * Vector3::forward, dir.normalized()));
    // up is only a hint: the right axis must be perpendicular to it, while the resulting up axis
    // merely leans to its side.
    EXPECT_NEAR(Vector3::Dot(q * Vector3::right, up), 0.0f, 1e-5f);
    EXPECT_GT(Vector3::Dot(q * Vector3::up, up), 0.0f);
}

TEST(Quaternion, InterpolationTakesTheShortWay) {
    Quaternion a = Quaternion::identity, b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    // -b is the same rotation as b, but its dot product with a is negative. Without a sign flip
    // the blend would go the long way round.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, Neg(b), 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    // Slerp clamps t to 1 and ends at b; the unclamped form goes on to 2 * 90 = 180 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    // From 10 to 350 the short way passes through 0, not 180.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 0.5f),
                             Quaternion::identity));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, Neg(b), 0.5f), Quaternion::Euler(0, 45, 0)));
    // Nearly equal rotations take the linear path without dividing by ~0.
    Quaternion c = Quaternion::Euler(0, 0.01f, 0);
    // The tolerance is tighter than the default 0.01, which would accept either end as the 0.005
    // degree midpoint.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, c, 0.5f), Quaternion::Euler(0, 0.005f, 0), 1e-3f));

    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0)));
    // A step beyond the 90 degrees left stops at b; the negative step below moves away from b.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 100), b));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, -30), Quaternion::Euler(0, -30, 0)));
    // With no angle between the two there is nothing to divide the step by; the target comes back.
    EXPECT_EQ(Quaternion::RotateTowards(b, b, 5), b);
}

TEST(Quaternion, AngleAxisAngleInverseAndEquality) {
    EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::up), Quaternion::Euler(0, 90, 0));
    // The axis is normalized first, so its length does not matter; a zero axis gives the identity.
    EXPECT_EQ(Quaternion::AngleAxis(90, {0, 5, 0}), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::zero), Quaternion::identity);
    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(70, {1, 1, 0}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).normalized()));

    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90, 1e-3f);
    // The angle ignores the sign of the quaternion, so q and -q are 0 degrees apart.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(30, 0, 0), Neg(Quaternion::Euler(30, 0, 0))), 0, 1e-3f);

    Quaternion q = Quaternion::Euler(20, 140, -35);
    Vector3 p(1, 2, 3);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity));
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * p), p));
    Quaternion r = Quaternion::Euler(-60, 5, 80);
    EXPECT_TRUE(Near((q * r) * p, q * (r * p)));

    // Opposite directions leave the axis open, as their cross product is zero. So the test checks
    // just where forward ends up, not which axis was chosen.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::forward, Vector3::back) * Vector3::forward, Vector3::back));
    EXPECT_TRUE(Near(Quaternion::FromToRotation({1, 1, 0}, {0, 0, 3}) * Vector3(1, 1, 0).normalized(),
                     Vector3::forward));

    // == compares by dot product: q and -q differ, a 0.1 degree step does not.
    EXPECT_FALSE(q == Neg(q));
    // The dot product is the cosine of half the angle: about 1 - 3.8e-7 for 0.1 degrees and 1 -
    // 1.5e-6 for 0.2, so the limit lies between these two.
    EXPECT_TRUE(Quaternion::AngleAxis(0.1f, Vector3::up) == Quaternion::identity);
    EXPECT_FALSE(Quaternion::AngleAxis(0.2f, Vector3::up) == Quaternion::identity);
    // Four zeros have no length to divide by; the identity stands in.
    EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity);
}

}  // namespace
