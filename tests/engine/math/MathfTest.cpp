/*
 * Pins down the scalar helpers of Mathf with tables of inputs and expected results, from wrapping
 * and angle arithmetic to rounding and interpolation. The tests share no state beyond the row type
 * Case2. The damping test differs from the others in that it runs a simulation: SmoothDamp updates
 * the velocity passed to it, and the next step needs that value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

using engine::Mathf;

namespace {

// a and b are the two arguments of the function under test; the rounding table uses a alone and
// leaves b at 0.
struct Case2 {
    float a, b, expected;
};

TEST(Mathf, RepeatAndPingPongWrapNegatives) {
    // The result lies in [0, length): -1 becomes -1 + 3 = 2, and 3 itself wraps to 0.
    const Case2 repeat[] = {{-1, 3, 2}, {7, 3, 1}, {-3, 3, 0}, {3, 3, 0}, {-0.5f, 1, 0.5f}, {2.5f, 1, 0.5f}};
    for (const auto& c : repeat) EXPECT_FLOAT_EQ(Mathf::Repeat(c.a, c.b), c.expected) << c.a << " " << c.b;

    // The period is twice the length: 4 comes back down to 6 - 4 = 2, and 7 starts again at 7 - 6
    // = 1.
    const Case2 pingPong[] = {{-1, 3, 1}, {4, 3, 2}, {7, 3, 1}, {-4, 3, 2}, {0, 3, 0}, {3, 3, 3}, {6, 3, 0}};
    for (const auto& c : pingPong) EXPECT_FLOAT_EQ(Mathf::PingPong(c.a, c.b), c.expected) << c.a << " " << c.b;
}

TEST(Mathf, AnglesTakeTheShortWay) {
    // The result lies in (-180, 180]: from 10 to 350 is 340 - 360 = -20, and a half turn is
    // reported as +180 in either direction.
    const Case2 delta[] = {{1080, 90, 90}, {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180}, {-10, 10, 20}};
    for (const auto& c : delta) EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.a, c.b), c.expected) << c.a << " " << c.b;

    // The result is not wrapped: 350 + 20 * 0.5 = 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 0.5f), 0);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 2.0f), -10);  // t clamped
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    // The step of 30 exceeds the 20 degrees left, so the target comes back as it was given: 10,
    // not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);
}

TEST(Mathf, ApproximatelyIsRelativeAndTinyNearZero) {
    // The tolerance grows with the larger value: a gap of 0.0005 passes at 1000, while 0.00001
    // fails at 1. Near zero just a tiny floor is left, which lets the denormal 1e-45 pass but not
    // 1e-10.
    struct Case {
        float a, b;
        bool expected;
    } cases[] = {
        {0.0f, 1e-45f, true},        {0.0f, 1e-10f, false},   {0.0f, -0.0f, true},
        {1.0f, 1.0f + 1e-7f, true},  {1.0f, 1.00001f, false}, {1000.0f, 1000.0005f, true},
        {1000.0f, 1000.01f, false},  {-5.0f, 5.0f, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(Mathf, RoundingHalvesToEvenAndConversionsSaturateLikeTheCpu) {
    // A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
    const Case2 round[] = {{2.5f, 0, 2}, {3.5f, 0, 4}, {-2.5f, 0, -2}, {0.5f, 0, 0}, {1.5f, 0, 2}, {-1.5f, 0, -2}, {2.6f, 0, 3}};
    for (const auto& c : round) {
        EXPECT_EQ(Mathf::Round(c.a), c.expected) << c.a;
        EXPECT_EQ(Mathf::RoundToInt(c.a), static_cast<int>(c.expected)) << c.a;
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.0001f), 2);
    // Values beyond int32 do not clamp to the nearer end: even a large positive one gives the
    // smallest int, as NaN does.
    EXPECT_EQ(Mathf::FloorToInt(1e10f), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Mathf::RoundToInt(-2147483648.0f), std::numeric_limits<int32_t>::min());
}

TEST(Mathf, SmallHelpers) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    EXPECT_EQ(Mathf::Clamp(5.0f, 10.0f, 0.0f), 10.0f);  // min wins when min > max
    EXPECT_EQ(Mathf::Clamp(-3, 0, 5), 0);
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
    // Equal ends would divide by zero; the answer is 0.
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    // A reversed range works as well: (15 - 20) / (10 - 20) = 0.5.
    EXPECT_EQ(Mathf::InverseLerp(20, 10, 15), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 20), 10);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, -1), -1);  // a negative step moves away
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    EXPECT_FLOAT_EQ(Mathf::Deg2Rad * 180.0f, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::Rad2Deg * Mathf::PI, 180.0f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    // Epsilon lies below the smallest normal float, so it is a denormal.
    EXPECT_LT(Mathf::Epsilon, std::numeric_limits<float>::min());
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    // One step by hand: omega 2, x 0.2, exp = 1 / (1 + x + 0.48x^2 + 0.235x^3).
    float v = 0;
    float first = Mathf::SmoothDamp(0, 10, v, 1.0f, Mathf::Infinity, 0.1f);
    // With x = 0.2, exp is 1 / 1.22108 = 0.81895. The position is 10 - 12 * 0.81895 = 0.17264 and
    // the velocity 4 * 0.81895 = 3.27579.
    EXPECT_NEAR(first, 0.17264f, 1e-4f);
    EXPECT_NEAR(v, 3.27579f, 1e-4f);

    float pos = 0;
    v = 0;
    float previous = 0;
    // 180 steps make three seconds, ten times the smooth time, which is enough to settle. ASSERT
    // stops at the first step that goes back or overshoots.
    for (int i = 0; i < 180; ++i) {
        pos = Mathf::SmoothDamp(pos, 10, v, 0.3f, Mathf::Infinity, 1.0f / 60);
        ASSERT_GE(pos, previous);
        ASSERT_LE(pos, 10.0f);
        previous = pos;
    }
    EXPECT_NEAR(pos, 10.0f, 0.01f);
    EXPECT_NEAR(v, 0.0f, 0.05f);

    // maxSpeed caps the speed.
    pos = 0;
    v = 0;
    // Sixty steps cover one second, so at a top speed of 1 the position can reach about 1; the
    // 0.01 allows for rounding.
    for (int i = 0; i < 60; ++i) pos = Mathf::SmoothDamp(pos, 100, v, 0.1f, 1.0f, 1.0f / 60);
    EXPECT_LE(pos, 1.01f);

    // A fast approach stops at the target instead of overshooting; a zero step keeps the
    // velocity finite.
    v = 100;
    EXPECT_EQ(Mathf::SmoothDamp(9.9f, 10, v, 0.3f, Mathf::Infinity, 0.1f), 10.0f);
    EXPECT_EQ(v, 0.0f);
    v = 0;
    EXPECT_EQ(Mathf::SmoothDamp(5, 5, v, 0.3f, Mathf::Infinity, 0.0f), 5.0f);
    EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
