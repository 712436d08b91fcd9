/*
 * Defines the 3D value type and its inline arithmetic, and ties it to Vector2 through implicit
 * conversions in both directions. It needs the full Vector2 definition for those inline
 * conversions, so the include runs one way and Vector2 stays independent of this type. Static
 * functions return new vectors, while Set, Normalize without arguments, the one-argument Scale and
 * the compound operators modify in place. Longer operations are declared here and implemented
 * elsewhere. Equality tolerates small differences, so it suits geometric checks but not hashing or
 * exact keys.
 */
#pragma once
// 3D vector of floats with the usual game-engine semantics (left-handed, y up, z forward).
#include <iosfwd>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Vector3 {
    // Serves as the length limit for normalizing and, squared, as the distance limit in
    // operator==.
    static constexpr float kEpsilon = 0.00001f;
    // Lower limit for the product of both lengths in Angle, below which no angle is computed.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Lets 2D positions be written with two numbers; they lie in the plane z = 0.
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // Implicit both ways, as the usual engine has it (z is 0 / dropped).
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}
    // Drops z without a cast: (1, 2, 3) passed as a Vector2 arrives as (1, 2). With conversions
    // both ways, adding a Vector2 to a Vector3 is ambiguous and does not compile until one side is
    // converted explicitly.
    constexpr operator Vector2() const { return {x, y}; }

    // Index 0..2; any other index throws IndexOutOfRangeException.
    float operator[](int index) const;
    // Writes through to the component, so a loop over 0..2 can modify the vector in place.
    float& operator[](int index);
    void Set(float newX, float newY, float newZ) { x = newX; y = newY; z = newZ; }

    // Prefer this to magnitude when comparing with a squared limit, as it avoids the square root.
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; zero when the magnitude is at most 1e-5.
    Vector3 normalized() const { return Normalize(*this); }
    // The argument selects the static overload, so this does not call itself. A vector that is too
    // short becomes zero.
    void Normalize() { *this = Normalize(*this); }
    void Scale(const Vector3& s) { x *= s.x; y *= s.y; z *= s.z; }

    static Vector3 Normalize(const Vector3& v);
    // Equals the product of the lengths and the cosine of the angle, which Angle uses in reverse.
    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and zero when they are parallel. Order matters: Cross(right,
    // up) is forward, and Cross(up, right) is back.
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b);
    static float Magnitude(const Vector3& v) { return v.magnitude(); }
    static float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
    // The operators below multiply a Vector3 by a float, so a product of all three component pairs
    // goes through Scale.
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Together with Max this gives the corners of the box around two points, whichever way round
    // they are passed.
    static Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // Clamps t to [0, 1], so the result stays between a and b; the unclamped form extrapolates.
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Returns the target itself once it is within maxDistanceDelta; a negative value increases the
    // distance.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Shorter vectors come back unchanged; longer ones keep their direction and get length
    // maxLength.
    static Vector3 ClampMagnitude(const Vector3& vector, float maxLength);
    // Mirrors the direction at a plane whose normal must have unit length, since the normal is not
    // normalized here.
    static Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
    // Zero when onNormal is (nearly) zero.
    static Vector3 Project(const Vector3& vector, const Vector3& onNormal);
    // The vector itself when planeNormal is (nearly) zero.
    static Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal);
    // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle() signed by the side of `axis` that Cross(from, to) lies on:
    // SignedAngle(forward, right, up) == 90.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // `deltaTime` defaults to engine::Time::DeltaTime().
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime);
    // maxSpeed limits how far away the pull may come from, and the time step is the current
    // frame's.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed);
    // target is taken by value because the computation reassigns it; the caller's variable is
    // untouched. currentVelocity is read and updated.
    static Vector3 SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);

    std::string ToString() const;

    // The struct is incomplete at this point, so the constants get their values after the closing
    // brace.
    static const Vector3 zero, one, up, down, left, right, forward, back, positiveInfinity, negativeInfinity;
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
// The z axis is the forward direction, so right, up and forward are the positive x, y and z axes.
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector3 Vector3::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
// Does not check d: zero yields infinite or NaN components, so callers with a possibly zero length
// should use Normalize.
constexpr Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
// The right side is computed in full before the assignment, so both operands may be the same
// vector.
inline Vector3& operator+=(Vector3& a, const Vector3& b) { return a = a + b; }
inline Vector3& operator-=(Vector3& a, const Vector3& b) { return a = a - b; }
inline Vector3& operator*=(Vector3& a, float d) { return a = a * d; }
inline Vector3& operator/=(Vector3& a, float d) { return a = a / d; }
// Equal when the squared distance is below 1e-10.
inline bool operator==(const Vector3& a, const Vector3& b) {
    // The tolerance does not chain: x values 0, 0.8e-5 and 1.6e-5 are equal to their neighbours,
    // but the outer two have squared distance 2.56e-10 and differ.
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz < Vector3::kEpsilon * Vector3::kEpsilon;
}
// True for any vector with a NaN component, because the comparison it negates is then false.
inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }
std::ostream& operator<<(std::ostream& os, const Vector3& v);

}  // namespace engine
