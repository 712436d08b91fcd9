/*
 * Checks the two-, three- and four-component vectors: arithmetic, thresholds, angles, damping,
 * indexing and conversion. The == used by many of these checks is itself tolerant, so the first
 * test fixes its limits. Where a tighter or looser bound is needed, Near takes an explicit
 * tolerance. SmoothDamp keeps its velocity in a caller's variable that must be carried from step
 * to step.
 */
#include <gtest/gtest.h>

#include "engine/base/Exceptions.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/math/MathTestUtil.h"

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using mathtest::Near;

namespace {

TEST(Vector3, NormalizeAndEqualityThresholds) {
    // A vector too short to have a reliable direction normalizes to zero instead of being blown
    // up: 9e-6 still counts as too short, 2e-5 does not.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero);
    EXPECT_EQ(Vector3(0, 0, 9e-6f).normalized(), Vector3::zero);
    EXPECT_TRUE(Near(Vector3(2e-5f, 0, 0).normalized(), Vector3::right, 1e-6f));
    EXPECT_TRUE(Near(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f), 1e-6f));
    Vector3 v(0, -7, 0);
    // Normalize changes the vector itself, whereas normalized returns a new one.
    v.Normalize();
    EXPECT_EQ(v, Vector3::down);
    EXPECT_EQ(Vector2(1e-6f, 0).normalized(), Vector2::zero);
    EXPECT_EQ(Vector4(0, 0, 0, 1e-6f).normalized(), Vector4::zero);

    // Equal when the squared distance is below 1e-10.
    EXPECT_TRUE(Vector3::zero == Vector3(9e-6f, 0, 0));
    // 1.1e-5 squared is 1.21e-10, just over the limit; 9e-6 squared is 8.1e-11, just under it.
    EXPECT_FALSE(Vector3::zero == Vector3(1.1e-5f, 0, 0));
    EXPECT_TRUE(Vector3::zero != Vector3(0, 0, 2e-5f));
    EXPECT_TRUE(Vector2::zero == Vector2(0, 9e-6f));
    EXPECT_FALSE(Vector2::zero == Vector2(0, 1.1e-5f));
}

TEST(Vector3, KnownValues) {
    // Swapping the operands reverses the result, so this pair fixes the handedness of the axes.
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::right), Vector3::back);
    // 1 * 4 - 2 * 5 + 3 * 6 = 12.
    EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12);
    EXPECT_FLOAT_EQ(Vector3::Distance({0, 0, 0}, {3, 4, 0}), 5);
    EXPECT_FLOAT_EQ(Vector3(3, 4, 12).magnitude(), 13);
    EXPECT_FLOAT_EQ(Vector3(3, 4, 12).sqrMagnitude(), 169);

    EXPECT_EQ(Vector3::ProjectOnPlane({1, 1, 0}, Vector3::up), Vector3(1, 0, 0));
    // The normal need not have unit length: its squared length is divided out.
    EXPECT_EQ(Vector3::ProjectOnPlane({1, 1, 0}, {0, 5, 0}), Vector3(1, 0, 0));
    // A zero normal defines no plane, so the vector comes back whole, while Project onto zero
    // gives zero. The two parts thus still add up to the input.
    EXPECT_EQ(Vector3::ProjectOnPlane({1, 1, 0}, Vector3::zero), Vector3(1, 1, 0));
    EXPECT_EQ(Vector3::Project({1, 1, 0}, {0, 2, 0}), Vector3(0, 1, 0));
    EXPECT_EQ(Vector3::Project({1, 1, 0}, Vector3::zero), Vector3::zero);
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up), Vector3(1, 1, 0));
    // The length is 5, so the vector is scaled by 2 / 5; a limit of 6 leaves it alone.
    EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 2), Vector3(1.2f, 1.6f, 0));
    EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 6), Vector3(3, 4, 0));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, {10, 0, 0}, 3), Vector3(3, 0, 0));
    // A step longer than the distance ends on the target, not beyond it.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, {10, 0, 0}, 20), Vector3(10, 0, 0));
    EXPECT_EQ(Vector3::Lerp(Vector3::zero, Vector3::one * 10, 2), Vector3::one * 10);
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero, Vector3::one * 10, 2), Vector3::one * 20);
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 3, 4}), Vector3(2, 6, 12));
    EXPECT_EQ(Vector3::Min({1, 5, 3}, {2, 3, 4}), Vector3(1, 3, 3));
    EXPECT_EQ(Vector3::Max({1, 5, 3}, {2, 3, 4}), Vector3(2, 5, 4));
    EXPECT_EQ(Vector3::up + Vector3::down, Vector3::zero);
    EXPECT_EQ(Vector3::left, -Vector3::right);
    EXPECT_EQ(Vector3::back, -Vector3::forward);
    EXPECT_EQ(Vector3::one / 2, Vector3(0.5f, 0.5f, 0.5f));
}

TEST(Vector3, AnglesAndTheirSign) {
    // The axis decides the sign alone: forward to right is +90 about up and -90 about down. A half
    // turn has no side and counts as +180, and a zero vector gives 0 instead of NaN.
    struct Case {
        Vector3 from, to, axis;
        float angle, signedAngle;
    } cases[] = {
        {Vector3::forward, Vector3::right, Vector3::up, 90, 90},
        {Vector3::forward, Vector3::left, Vector3::up, 90, -90},
        {Vector3::forward, Vector3::right, Vector3::down, 90, -90},
        {Vector3::forward, {1, 0, 1}, Vector3::up, 45, 45},
        {Vector3::forward, Vector3::back, Vector3::up, 180, 180},
        {Vector3::zero, Vector3::up, Vector3::up, 0, 0},
        {Vector3::up, Vector3::up * 3, Vector3::right, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f) << c.from << " " << c.to;
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.signedAngle, 1e-3f) << c.from << " " << c.to;
    }
    // In two dimensions there is no axis argument; counterclockwise is positive.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90, 1e-3f);
    EXPECT_NEAR(Vector2::Angle(Vector2::right, {-1, 1}), 135, 1e-3f);
    EXPECT_EQ(Vector2::Perpendicular(Vector2::right), Vector2::up);
}

TEST(Vector3, SmoothDampConverges) {
    Vector3 pos = Vector3::zero, v = Vector3::zero, target{10, -5, 2};
    float previousDistance = Vector3::Distance(pos, target);
    // 240 steps make four seconds, sixteen times the smooth time.
    for (int i = 0; i < 240; ++i) {
        pos = Vector3::SmoothDamp(pos, target, v, 0.25f, engine::Mathf::Infinity, 1.0f / 60);
        float d = Vector3::Distance(pos, target);
        // The small allowance covers rounding once the distance is close to zero.
        ASSERT_LE(d, previousDistance + 1e-6f);
        previousDistance = d;
    }
    EXPECT_TRUE(Near(pos, target, 1e-3f));
    EXPECT_LT(v.magnitude(), 0.01f);

    // The speed limit holds for the vector as a whole.
    pos = v = Vector3::zero;
    // The target lies on the diagonal. A limit of 2 on each axis separately would let the vector
    // travel about 2.83 in this second, which the check below would catch.
    for (int i = 0; i < 60; ++i) pos = Vector3::SmoothDamp(pos, {100, 100, 0}, v, 0.1f, 2.0f, 1.0f / 60);
    EXPECT_LE(pos.magnitude(), 2.05f);

    Vector2 p2 = Vector2::zero, v2 = Vector2::zero;
    for (int i = 0; i < 240; ++i) p2 = Vector2::SmoothDamp(p2, {3, 4}, v2, 0.25f, engine::Mathf::Infinity, 1.0f / 60);
    EXPECT_EQ(p2, Vector2(3, 4));
}

TEST(Vector3, IndexingAndConversions) {
    Vector3 v(1, 2, 3);
    v[2] = 9;
    // 1 + 2 + 9 = 12, so the write through the index reached z.
    EXPECT_EQ(v[0] + v[1] + v[2], 12);
    EXPECT_THROW(v[3], engine::IndexOutOfRangeException);
    // The index is signed, and negative values are refused as well.
    EXPECT_THROW(Vector2()[-1], engine::IndexOutOfRangeException);
    // The conversions are implicit: going down drops z, going up fills the new components with 0.
    Vector2 flat = v;
    EXPECT_EQ(flat, Vector2(1, 2));
    Vector3 lifted = Vector2(4, 5);
    EXPECT_EQ(lifted, Vector3(4, 5, 0));
    Vector4 four = v;
    // w becomes 0, not 1, so a 4x4 matrix would treat the result as a direction, without its
    // translation.
    EXPECT_EQ(four, Vector4(1, 2, 9, 0));
    EXPECT_EQ(Vector3(1.5f, -2, 0).ToString(), "(1.50, -2.00, 0.00)");
}

}  // namespace
