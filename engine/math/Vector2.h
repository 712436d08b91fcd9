/*
 * Defines a plain value type whose simple arithmetic is inline, while longer operations are
 * declared here and implemented elsewhere. Static functions return new vectors; Set, Normalize,
 * the one-argument Scale and the compound operators change their object. Shared constants are
 * declared in the struct and initialized after it. Equality is approximate, whereas the arithmetic
 * applies no tolerance.
 */
#pragma once
// 2D vector of floats with the usual game-engine semantics.
#include <iosfwd>
#include <string>

#include "engine/math/Mathf.h"

namespace engine {

struct Vector2 {
    // Shortest length that still counts as a direction when normalizing; its square is the limit
    // in operator==.
    static constexpr float kEpsilon = 0.00001f;
    // Compared with the product of two lengths in Angle, hence far smaller: two vectors of length
    // 1e-6 give 1e-12 and still have an angle.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    // Index 0 is x, 1 is y; any other index throws IndexOutOfRangeException.
    float operator[](int index) const;
    // Gives write access to the component inside this vector, so the reference is valid as long as
    // the vector is.
    float& operator[](int index);
    void Set(float newX, float newY) { x = newX; y = newY; }

    // Enough for comparing lengths, and cheaper than magnitude because it takes no square root.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; zero when the magnitude is at most 1e-5.
    Vector2 normalized() const;
    // A vector too short to normalize becomes zero, so the result is not guaranteed to have length
    // 1.
    void Normalize() { *this = normalized(); }
    // Changes this vector; the static overload with two arguments returns the product instead.
    void Scale(const Vector2& s) { x *= s.x; y *= s.y; }

    // Zero for perpendicular vectors and negative when they point more than 90 degrees apart.
    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b);
    static float SqrMagnitude(const Vector2& v) { return v.sqrMagnitude(); }
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(const Vector2& a, const Vector2& b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2 Max(const Vector2& a, const Vector2& b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
    // Stops at the target when it is within reach; a negative maxDistanceDelta moves directly away
    // from it without a limit.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    static Vector2 ClampMagnitude(const Vector2& vector, float maxLength);
    // inNormal must have unit length for the result to keep the length of inDirection.
    static Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal);
    // Rotated 90 degrees counter-clockwise.
    static Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // Unsigned angle in degrees, 0..180.
    static float Angle(const Vector2& from, const Vector2& to);
    // Positive when `to` is counter-clockwise from `from`.
    static float SignedAngle(const Vector2& from, const Vector2& to);
    // `deltaTime` defaults to engine::Time::DeltaTime().
    static Vector2 SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity,
                              float smoothTime);
    static Vector2 SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity,
                              float smoothTime, float maxSpeed);
    // Use this form with an explicit time step, for example a fixed one. Pass the same
    // currentVelocity on each call, since it is updated in place.
    static Vector2 SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);

    std::string ToString() const;

    // Only declared here because Vector2 is still incomplete inside its own definition; constexpr
    // values need the complete type.
    static const Vector2 zero, one, up, down, left, right, positiveInfinity, negativeInfinity;
};

// Inline gives the constants one definition across all files that include this header.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};
inline constexpr Vector2 Vector2::positiveInfinity{Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector2 Vector2::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
// Component-wise.
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
// Divisors are not checked: by IEEE rules a zero component yields infinity or NaN. The same holds
// for division by a float.
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
// The full sum is formed before it is assigned, so v += v is well defined and doubles the vector.
inline Vector2& operator+=(Vector2& a, const Vector2& b) { return a = a + b; }
inline Vector2& operator-=(Vector2& a, const Vector2& b) { return a = a - b; }
inline Vector2& operator*=(Vector2& a, float d) { return a = a * d; }
inline Vector2& operator/=(Vector2& a, float d) { return a = a / d; }
// Equal when the squared distance is below 1e-10.
inline bool operator==(const Vector2& a, const Vector2& b) {
    // (1, 1) and (1.000005, 1) differ by 5e-6, squared 2.5e-11, and count as equal.
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < Vector2::kEpsilon * Vector2::kEpsilon;
}
// As the negation of ==, this is true whenever a component is NaN, even for a vector compared with
// itself.
inline bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }
std::ostream& operator<<(std::ostream& os, const Vector2& v);

}  // namespace engine
