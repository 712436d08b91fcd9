/*
 * Compares vectors, rotations and Euler angles within a tolerance for the math tests. Each helper
 * returns a gtest AssertionResult, so a failing EXPECT_TRUE prints both values.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace mathtest {

// tol bounds the length of the difference, not each component. A NaN component fails, as its
// comparison is false.
inline ::testing::AssertionResult Near(const engine::Vector3& a, const engine::Vector3& b, float tol = 1e-4f) {
    if ((a - b).magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.ToString() << " != " << b.ToString() << " (x " << a.x - b.x << ", y "
                                         << a.y - b.y << ", z " << a.z - b.z << ")";
}

// Same rotation (q and -q count as one), within tolDegrees.
inline ::testing::AssertionResult SameRotation(const engine::Quaternion& a, const engine::Quaternion& b,
                                               float tolDegrees = 0.01f) {
    float angle = engine::Quaternion::Angle(a, b);
    if (angle <= tolDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.ToString() << " vs " << b.ToString() << ": " << angle << " degrees apart";
}

// Euler angles equal modulo 360.
inline ::testing::AssertionResult SameAngles(const engine::Vector3& a, const engine::Vector3& b, float tol = 1e-3f) {
    using engine::Mathf;
    // DeltaAngle takes the short way round, so 359.9995 and 0 differ by 0.0005 and pass by
    // default. The axes are compared one by one: two different triples for one rotation fail here
    // and need SameRotation.
    float dx = Mathf::DeltaAngle(a.x, b.x), dy = Mathf::DeltaAngle(a.y, b.y), dz = Mathf::DeltaAngle(a.z, b.z);
    if (Mathf::Abs(dx) <= tol && Mathf::Abs(dy) <= tol && Mathf::Abs(dz) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.x << "," << a.y << "," << a.z << " != " << b.x << "," << b.y << ","
                                         << b.z;
}

}  // namespace mathtest
