/*
 * Declares a quaternion of four fixed-point components with construction from angles, axes,
 * directions and matrices, plus interpolation and vector rotation. The operators forward to the
 * static functions, so both spellings give the same bits. Rotating a vector assumes unit length,
 * which nothing here enforces: component-wise sums and scaling can break it, and Normalize
 * restores it.
 */
#pragma once
// Fixed-point rotation quaternion. Public angles are in degrees unless a name says radians.
#include <string>

#include "data/fixedpoint/FixedPointMatrix.h"
#include "data/fixedpoint/FixedPointVector3.h"

namespace engine {
// A forward declaration is enough here, because ToQuaternion only names the type as its return
// type; callers of it need the full definition.
struct Quaternion;
}

namespace Corvane::Math::FixedPoint {

struct FixedPointQuaternion {
    FixedPoint64 x, y, z, w;

    // Leaves all four components zero, which is not a rotation; start from identity when a neutral
    // rotation is needed.
    constexpr FixedPointQuaternion() = default;
    constexpr FixedPointQuaternion(FixedPoint64 x_, FixedPoint64 y_, FixedPoint64 z_, FixedPoint64 w_)
        : x(x_), y(y_), z(z_), w(w_) {}

    static const FixedPointQuaternion identity;

    // Stores the components as given, without normalising.
    void Set(FixedPoint64 newX, FixedPoint64 newY, FixedPoint64 newZ, FixedPoint64 newW) {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }

    static FixedPointQuaternion Add(const FixedPointQuaternion& a, const FixedPointQuaternion& b);
    static void Add(const FixedPointQuaternion& a, const FixedPointQuaternion& b, FixedPointQuaternion& result);
    static FixedPointQuaternion Subtract(const FixedPointQuaternion& a, const FixedPointQuaternion& b);
    static void Subtract(const FixedPointQuaternion& a, const FixedPointQuaternion& b, FixedPointQuaternion& result);
    static FixedPointQuaternion Multiply(const FixedPointQuaternion& q, FixedPoint64 s);
    // Hamilton product.
    static FixedPointQuaternion Multiply(const FixedPointQuaternion& a, const FixedPointQuaternion& b);
    static FixedPoint64 Dot(const FixedPointQuaternion& a, const FixedPointQuaternion& b);
    // For a unit quaternion this already is the inverse rotation, without the division that
    // Inverse performs.
    static FixedPointQuaternion Conjugate(const FixedPointQuaternion& q);
    static FixedPointQuaternion Inverse(const FixedPointQuaternion& q);
    void Normalize();

    // Takes radians, unlike Euler, which converts from degrees before calling it.
    static void CreateFromYawPitchRoll(FixedPoint64 yaw, FixedPoint64 pitch, FixedPoint64 roll,
                                       FixedPointQuaternion& result);
    static FixedPointQuaternion Euler(FixedPoint64 x, FixedPoint64 y, FixedPoint64 z);
    static FixedPointQuaternion Euler(const FixedPointVector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    FixedPointVector3 eulerAngles() const;
    static FixedPointQuaternion AngleAxis(FixedPoint64 angle, FixedPointVector3 axis);
    static FixedPointQuaternion FromToRotation(const FixedPointVector3& from, const FixedPointVector3& to);
    void SetFromToRotation(const FixedPointVector3& from, const FixedPointVector3& to) { *this = FromToRotation(from, to); }
    static FixedPointQuaternion LookRotation(const FixedPointVector3& forward,
                                             const FixedPointVector3& upwards = FixedPointVector3::up);
    static FixedPointQuaternion CreateFromMatrix(const FixedPointMatrix& m);
    static void CreateFromMatrix(const FixedPointMatrix& m, FixedPointQuaternion& result);
    static FixedPoint64 Angle(const FixedPointQuaternion& a, const FixedPointQuaternion& b);
    // Limits t to the range 0 to 1 and normalises the blend, so the angle does not change at a
    // constant rate as it does in Slerp.
    static FixedPointQuaternion Lerp(const FixedPointQuaternion& a, const FixedPointQuaternion& b, FixedPoint64 t);
    static FixedPointQuaternion LerpUnclamped(const FixedPointQuaternion& a, const FixedPointQuaternion& b, FixedPoint64 t);
    // Equal rotations (angle 0) give `to`.
    static FixedPointQuaternion Slerp(const FixedPointQuaternion& from, FixedPointQuaternion to, FixedPoint64 t);
    // Moves by at most maxDegreesDelta along the shorter arc and returns the target, possibly with
    // all signs flipped, once it is within reach.
    static FixedPointQuaternion RotateTowards(const FixedPointQuaternion& from, FixedPointQuaternion to,
                                              FixedPoint64 maxDegreesDelta);

    // "(x, y, z, w)" with one decimal each.
    std::string ToString() const;
    engine::Quaternion ToQuaternion() const;

    friend FixedPointQuaternion operator+(const FixedPointQuaternion& a, const FixedPointQuaternion& b) { return Add(a, b); }
    friend FixedPointQuaternion operator-(const FixedPointQuaternion& a, const FixedPointQuaternion& b) { return Subtract(a, b); }
    friend FixedPointQuaternion operator*(const FixedPointQuaternion& a, const FixedPointQuaternion& b) { return Multiply(a, b); }
    friend FixedPointQuaternion operator*(const FixedPointQuaternion& q, FixedPoint64 s) { return Multiply(q, s); }
    // The vector rotated by the quaternion.
    friend FixedPointVector3 operator*(const FixedPointQuaternion& q, const FixedPointVector3& v);
    // Compares components exactly, so q and its negation are unequal although they rotate alike;
    // Angle compares the rotations themselves.
    friend bool operator==(const FixedPointQuaternion&, const FixedPointQuaternion&) = default;
};

// Defined after the class because the type must be complete; the integers convert through the
// implicit constructor, so w is exactly one.
inline constexpr FixedPointQuaternion FixedPointQuaternion::identity{0, 0, 0, 1};

}  // namespace Corvane::Math::FixedPoint
