/*
 * Converts rotations between quaternions, Euler angles, angle and axis, and directions, and
 * interpolates between them. Callers pass and receive degrees; the formulas use half angles in
 * radians. The Euler and angle-axis conversions calculate in double and narrow at the end. Results
 * that may have drifted from unit length go through Normalize, which falls back to the identity.
 * Slerp and RotateTowards both end in SlerpUnclamped.
 */
#include "engine/math/Quaternion.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/base/Exceptions.h"

namespace engine {
namespace {

constexpr double kDeg2RadD = 3.14159265358979323846 / 180.0;
constexpr double kRad2DegD = 180.0 / 3.14159265358979323846;

// Degrees into [0, 360) as a float.
float WrapDegrees(double degrees) {
    // fmod keeps the sign of its argument, so -90 stays -90 and needs the added turn to become
    // 270.
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d);
    // A tiny negative angle such as -1e-9 becomes 359.999999999, which rounds to 360 as a float;
    // this brings it back to 0.
    return f >= 360.0f ? 0.0f : f;
}

Quaternion Scaled(const Quaternion& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
Quaternion Sum(const Quaternion& a, const Quaternion& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

// Rotation matrix (rows r0, r1, r2) to quaternion.
Quaternion FromRotationMatrix(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
                              double m21, double m22) {
    double x, y, z, w;
    double trace = m00 + m11 + m22;
    // Each branch takes a square root for one component and divides by it to get the others, so
    // the choice avoids a divisor near zero. A positive trace means w is large enough: the
    // identity has trace 3, s = 0.25 and w = 1.
    if (trace > 0.0) {
        double s = 0.5 / std::sqrt(trace + 1.0);
        w = 0.25 / s;
        x = (m21 - m12) * s;
        y = (m02 - m20) * s;
        z = (m10 - m01) * s;
    } else if (m00 > m11 && m00 > m22) {
        // Here s is 4x. Half a turn about x has m00 = 1 and m11 = m22 = -1, so s = 4, x = 1 and w
        // = 0.
        double s = 2.0 * std::sqrt(1.0 + m00 - m11 - m22);
        w = (m21 - m12) / s;
        x = 0.25 * s;
        y = (m01 + m10) / s;
        z = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = 2.0 * std::sqrt(1.0 + m11 - m00 - m22);
        w = (m02 - m20) / s;
        x = (m01 + m10) / s;
        y = 0.25 * s;
        z = (m12 + m21) / s;
    } else {
        double s = 2.0 * std::sqrt(1.0 + m22 - m00 - m11);
        w = (m10 - m01) / s;
        x = (m02 + m20) / s;
        y = (m12 + m21) / s;
        z = 0.25 * s;
    }
    // The input columns come from float vectors and are only nearly orthonormal, so the length is
    // corrected here.
    return Quaternion::Normalize(
        {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)});
}

}  // namespace

float Quaternion::operator[](int index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
    }
    throw IndexOutOfRangeException("Invalid Quaternion index!");
}

float& Quaternion::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
    }
    throw IndexOutOfRangeException("Invalid Quaternion index!");
}

// Takes degrees and turns about z first, then x, then y. Euler(0, 90, 0) gives y = w = 0.7071. A
// product of unit quaternions has unit length, so no Normalize is needed.
Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // q = Ry * Rx * Rz, written out.
    double hx = ex * kDeg2RadD * 0.5, hy = ey * kDeg2RadD * 0.5, hz = ez * kDeg2RadD * 0.5;
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

// Yields angles for the same rotation, not necessarily those given to Euler: Euler(100, 0, 0)
// reads back as (80, 180, 180), because the x angle is kept within 90 degrees of level.
Vector3 Quaternion::eulerAngles() const {
    double qx = x, qy = y, qz = z, qw = w;
    double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    // A quaternion of almost no length describes no rotation and cannot be divided by n.
    if (n < 1e-20) return Vector3::zero;
    qx /= n, qy /= n, qz /= n, qw /= n;

    // Rotation matrix of R = Ry(b) * Rx(a) * Rz(c):
    //   m12 = -sin a,  (m02, m22) = cos a (sin b, cos b),  (m10, m11) = cos a (sin c, cos c).
    double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double m01 = 2.0 * (qx * qy - qw * qz);
    double m02 = 2.0 * (qx * qz + qw * qy);
    double m10 = 2.0 * (qx * qy + qw * qz);
    double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    double m12 = 2.0 * (qy * qz - qw * qx);
    double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    double sinA = -m12;
    // A root is never negative, which limits a to -90..90. Using atan2 with it, not asin, stays
    // accurate near the ends and tolerates a sinA slightly above 1.
    double cosA = std::sqrt(m10 * m10 + m11 * m11);
    double a, b, c;
    if (cosA < 1e-5) {
        // Looking straight up or down: only b -/+ c is defined; take c = 0.
        a = sinA > 0.0 ? 90.0 : -90.0;
        // At a = 90, m01 and m00 are the sine and cosine of b - c; at -90, -m01 and m00 are those
        // of b + c. So Euler(90, 50, 20) reads back as (90, 30, 0).
        b = (sinA > 0.0 ? std::atan2(m01, m00) : std::atan2(-m01, m00)) * kRad2DegD;
        c = 0.0;
    } else {
        a = std::atan2(sinA, cosA) * kRad2DegD;
        b = std::atan2(m02, m22) * kRad2DegD;
        c = std::atan2(m10, m11) * kRad2DegD;
    }
    return {WrapDegrees(a), WrapDegrees(b), WrapDegrees(c)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // Rounding can push w just past 1, where acos would return NaN.
    double cw = std::fmin(1.0, std::fmax(-1.0, static_cast<double>(q.w)));
    // A negative w gives more than half a turn: w = -0.5 yields 240 degrees.
    angle = static_cast<float>(2.0 * std::acos(cw) * kRad2DegD);
    double s = std::sqrt(1.0 - cw * cw);
    // s is the sine of the half angle, also the length of the vector part. Near zero the axis is
    // undefined, so a fixed one is returned.
    if (s < 1e-6) {
        axis = Vector3::right;
    } else {
        axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
    }
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    double len = std::sqrt(static_cast<double>(axis.x) * axis.x + static_cast<double>(axis.y) * axis.y +
                           static_cast<double>(axis.z) * axis.z);
    if (len < 1e-6) return identity;
    double half = angle * kDeg2RadD * 0.5;
    // Dividing by the length here lets callers pass an axis that is not normalized.
    double s = std::sin(half) / len;
    return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s), static_cast<float>(axis.z * s),
            static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::FromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
    Vector3 a = fromDirection.normalized();
    Vector3 b = toDirection.normalized();
    if (a == Vector3::zero || b == Vector3::zero) return identity;
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity;
    // Must be handled before the general formula, where both the cross product and s approach zero
    // for opposite directions.
    if (d <= -1.0f + 1e-6f) {
        // Opposite: half a turn about any axis perpendicular to a.
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        // The cross product with right vanishes when a itself lies along the x axis; up is then
        // perpendicular to it.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // With t the angle between a and b, s is 2 cos(t/2) and c has length sin t, so c / s has
    // length sin(t/2) and s / 2 is cos(t/2). At 90 degrees, s = 1.4142 and w = 0.7071, without any
    // trigonometric call.
    float s = std::sqrt((1.0f + d) * 2.0f);
    float invs = 1.0f / s;
    return Normalize({c.x * invs, c.y * invs, c.z * invs, s * 0.5f});
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero) return identity;
    Vector3 r = Vector3::Cross(upwards, f);
    // If upwards is zero or parallel to forward it fixes no roll, so the shortest turn onto f is
    // used.
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward, f);
    r.Normalize();
    // Recomputed from f and r, so upwards need not be perpendicular to forward. Both are unit
    // length and perpendicular, which makes u unit length too.
    Vector3 u = Vector3::Cross(f, r);
    // Columns: right, up, forward.
    return FromRotationMatrix(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    float n = Dot(q, q);
    Quaternion conj{-q.x, -q.y, -q.z, q.w};
    // Dividing by the squared length makes this a true inverse for non-unit input: (0, 0, 0, 2)
    // gives w = 2 / 4 = 0.5. A zero quaternion skips the division.
    return n > 0.0f ? Scaled(conj, 1.0f / n) : conj;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float mag = std::sqrt(Dot(q, q));
    // The negated comparison is also true for NaN, so such input becomes the identity.
    if (mag < Mathf::Epsilon || !(mag > 0.0f)) return identity;
    return Scaled(q, 1.0f / mag);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value; the angle is then at most 180. The
    // upper limit keeps acos in its domain.
    float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    return dot > 1.0f - kEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion to = b;
    double dot = Dot(a, b);
    // Negating b leaves its rotation unchanged but makes the path follow the shorter arc.
    if (dot < 0.0) {
        to = Scaled(b, -1.0f);
        dot = -dot;
    }
    // For nearly equal rotations sin0 approaches zero, so a normalized linear blend replaces the
    // division.
    if (dot > 0.9995) return Normalize(Sum(a, Scaled(Sum(to, Scaled(a, -1.0f)), t)));
    double theta0 = std::acos(std::fmin(dot, 1.0));
    double sin0 = std::sin(theta0);
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1. Values of t outside that range
    // continue along the same arc.
    double s0 = std::sin(theta0 * (1.0 - t)) / sin0;
    double s1 = std::sin(theta0 * t) / sin0;
    return Normalize(Sum(Scaled(a, static_cast<float>(s0)), Scaled(to, static_cast<float>(s1))));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion to = Dot(a, b) < 0.0f ? Scaled(b, -1.0f) : b;
    // Blends along the straight chord and then normalizes, so the turning speed varies slightly
    // with t, unlike in SlerpUnclamped.
    return Normalize(Sum(a, Scaled(Sum(to, Scaled(a, -1.0f)), t)));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Angle returns exactly 0 for nearly equal rotations, and this test keeps that out of the
    // division below.
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; the cap at 1 prevents overshoot. A
    // negative limit gives a negative t and turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

// Uses the same rotation terms as Matrix4x4::TRS without building a matrix, and likewise expects a
// unit quaternion.
Vector3 operator*(const Quaternion& q, const Vector3& p) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * p.x + (xy - wz) * p.y + (xz + wy) * p.z,
            (xy + wz) * p.x + (1.0f - (xx + zz)) * p.y + (yz - wx) * p.z,
            (xz - wy) * p.x + (yz + wx) * p.y + (1.0f - (xx + yy)) * p.z};
}

std::string Quaternion::ToString() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%.5f, %.5f, %.5f, %.5f)", static_cast<double>(x), static_cast<double>(y),
                  static_cast<double>(z), static_cast<double>(w));
    return buf;
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) { return os << q.ToString(); }

}  // namespace engine
