/*
 * Implements the longer operations of Vector2, Vector3 and Vector4: normalizing, interpolation,
 * stepping towards a target, projection, angles, damping and text output. The clamped Lerp forms
 * restrict t and hand over to LerpUnclamped, and the ToString methods share Format. The shorter
 * SmoothDamp overloads fill in speed and frame time and end in the full Vector3 version, which
 * Vector2 reaches by converting to Vector3 and back. Damping keeps no state here: the caller holds
 * the velocity and passes the same variable on every step.
 */
#include <cstdio>
#include <initializer_list>
#include <ostream>

#include "engine/base/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {
namespace {

// Because this is marked noreturn, the index operators can end with a call to it and need no
// return value after their switch.
[[noreturn]] void BadIndex(const char* type) {
    throw IndexOutOfRangeException(std::string("Invalid ") + type + " index!");
}

std::string Format(std::initializer_list<float> values) {
    std::string out = "(";
    // Holds one number at a time. The longest finite float takes a sign, 39 digits, a point and 2
    // decimals; with the separator and terminator that is 46 characters.
    char buf[48];
    bool first = true;
    for (float v : values) {
        // The separator belongs to the format of every value but the first, so {1, 2.5} becomes
        // "(1.00, 2.50)".
        std::snprintf(buf, sizeof buf, first ? "%.2f" : ", %.2f", static_cast<double>(v));
        out += buf;
        first = false;
    }
    return out + ")";
}

}  // namespace

// ---- Vector2

float Vector2::operator[](int index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
    }
    BadIndex("Vector2");
}

float& Vector2::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
    }
    BadIndex("Vector2");
}

Vector2 Vector2::normalized() const {
    float mag = magnitude();
    // The threshold keeps a tiny or zero magnitude out of the division. (3, 4) has magnitude 5 and
    // gives (0.6, 0.8).
    return mag > kEpsilon ? *this / mag : zero;
}

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    // At t = 0 this is a for finite inputs; at t = 1 rounding can leave it a hair away from b.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    Vector2 d = target - current;
    float sq = d.sqrMagnitude();
    // Equal points return here, since the division below needs a nonzero distance. The sign is
    // tested before squaring because a negative step, which moves away from the target, would
    // otherwise look like a reachable distance.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    float dist = std::sqrt(sq);
    // From (0, 0) towards (3, 4) with a step of 2, the distance is 5 and the result (1.2, 1.6). A
    // step of 5 or more has already returned the target itself.
    return current + d / dist * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(const Vector2& vector, float maxLength) {
    float sq = vector.sqrMagnitude();
    // Comparing squares saves the root for vectors that are short enough. An infinite maxLength
    // lets every vector through unchanged, which SmoothDamp relies on when there is no speed
    // limit.
    if (sq > maxLength * maxLength) return vector / std::sqrt(sq) * maxLength;
    return vector;
}

Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal) {
    // Expects a unit normal, as the factor is not divided by its length. (1, -1) against normal
    // (0, 1) has dot -1, factor 2 and result (1, 1).
    float factor = -2.0f * Dot(inNormal, inDirection);
    return inNormal * factor + inDirection;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    // Guards the division below: a zero vector has no direction, so the angle is reported as 0.
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos would return
    // NaN.
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // The sign comes from the z component of the cross product: (1, 0) to (0, 1) gives 1 and so
    // +90, and swapping the arguments gives -90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity, float smoothTime) {
    // An infinite speed leaves the step unlimited; the frame time is read at the moment of the
    // call.
    return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, Time::DeltaTime());
}

Vector2 Vector2::SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Time::DeltaTime());
}

Vector2 Vector2::SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // The vectors are widened with z = 0, which stays 0 throughout, so the 3D damping gives the 2D
    // result.
    Vector3 velocity = currentVelocity;
    Vector3 out = Vector3::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
    // The damping updated a local copy, so without this line the caller's velocity would not carry
    // over to the next step.
    currentVelocity = velocity;
    return out;
}

std::string Vector2::ToString() const { return Format({x, y}); }
std::ostream& operator<<(std::ostream& os, const Vector2& v) { return os << v.ToString(); }

// ---- Vector3

float Vector3::operator[](int index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
    }
    BadIndex("Vector3");
}

float& Vector3::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
    }
    BadIndex("Vector3");
}

Vector3 Vector3::Normalize(const Vector3& v) {
    float mag = v.magnitude();
    return mag > kEpsilon ? v / mag : zero;
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float sq = d.sqrMagnitude();
    // Same order of checks as in Vector2: zero distance first, then the squared comparison for
    // non-negative steps.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    float dist = std::sqrt(sq);
    return current + d / dist * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength) {
    float sq = vector.sqrMagnitude();
    if (sq > maxLength * maxLength) return vector / std::sqrt(sq) * maxLength;
    return vector;
}

Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    float factor = -2.0f * Dot(inNormal, inDirection);
    return inNormal * factor + inDirection;
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
    float sq = Dot(onNormal, onNormal);
    if (sq < Mathf::Epsilon) return zero;
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) on (2, 0,
    // 0) gives 6 / 4 = 1.5, hence (3, 0, 0).
    return onNormal * (Dot(vector, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    float sq = Dot(planeNormal, planeNormal);
    if (sq < Mathf::Epsilon) return vector;
    // Removes the part along the normal, of whatever length it is: (3, 4, 0) with normal (0, 2, 0)
    // loses 2 times the normal and leaves (3, 0, 0).
    return vector - planeNormal * (Dot(vector, planeNormal) / sq);
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, Time::DeltaTime());
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Time::DeltaTime());
}

// Moves current towards target like a critically damped spring. currentVelocity is both input and
// output and must persist between calls for smooth motion.
Vector3 Vector3::SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // The lower bound keeps a zero or negative smoothTime from reaching the division on the next
    // line.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Rational approximation of e^-x, the decay over this step. x = 0 gives 1 and x = 1 gives 1 /
    // 2.715, about 0.368.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    // Limiting the offset limits the speed: maxSpeed 10 with smoothTime 0.5 lets the spring pull
    // from at most 5 units away.
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    // Kept for the overshoot check, because the next line replaces target with a point that may be
    // nearer to current.
    Vector3 originalTo = target;
    target = current - change;

    // Must be computed from the old velocity, before the next line overwrites it. With deltaTime 0
    // it is zero and the decay is 1, so position and velocity stay as they were apart from
    // rounding.
    Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * exp;
    Vector3 output = target + (change + temp) * exp;

    // Never overshoot; the velocity is then zero (the textbook form divides 0 by deltaTime).
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        // The dot product is positive once output lies beyond the target as seen from current:
        // from 0 to 10 with output 10.5 it is 10 * 0.5 = 5.
        output = originalTo;
        currentVelocity = zero;
    }
    return output;
}

std::string Vector3::ToString() const { return Format({x, y, z}); }
std::ostream& operator<<(std::ostream& os, const Vector3& v) { return os << v.ToString(); }

// ---- Vector4

float Vector4::operator[](int index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
    }
    BadIndex("Vector4");
}

float& Vector4::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
    }
    BadIndex("Vector4");
}

Vector4 Vector4::normalized() const {
    float mag = magnitude();
    // w counts towards the magnitude like the other components, so a point with w = 1 is not
    // normalized by its x, y and z alone.
    return mag > kEpsilon ? *this / mag : zero;
}

float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }

Vector4 Vector4::Min(const Vector4& a, const Vector4& b) {
    // Works per component, so the result can differ from both inputs: x and y of (1, 5) and (3, 2)
    // give (1, 2).
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
}

Vector4 Vector4::Max(const Vector4& a, const Vector4& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
}

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * t; }

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    Vector4 d = target - current;
    float sq = d.sqrMagnitude();
    // A target within reach is returned exactly, so repeated steps end on it without rounding
    // drift.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}

Vector4 Vector4::Project(const Vector4& a, const Vector4& b) {
    float sq = Dot(b, b);
    if (sq < Mathf::Epsilon) return zero;
    // Scales b by the share of a that lies along it; b may have any nonzero length above the
    // threshold.
    return b * (Dot(a, b) / sq);
}

std::string Vector4::ToString() const { return Format({x, y, z, w}); }
std::ostream& operator<<(std::ostream& os, const Vector4& v) { return os << v.ToString(); }

}  // namespace engine
