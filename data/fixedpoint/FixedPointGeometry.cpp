/*
 * Implements quaternion rotations, the look-at basis and an axis-aligned box on top of the
 * fixed-point type. Euler angles pass through CreateFromYawPitchRoll, and a look direction becomes
 * a matrix in LookAt and then a quaternion in CreateFromMatrix. Interpolation blends two
 * quaternions with scalar weights. Products and sums wrap silently, so squared lengths must stay
 * below 2^31.
 */
#include "engine/base/Format.h"
#include "engine/math/Quaternion.h"
#include "data/fixedpoint/Bounds.h"
#include "data/fixedpoint/FixedPointMatrix.h"
#include "data/fixedpoint/FixedPointQuaternion.h"

namespace Corvane::Math::FixedPoint {

namespace {
using F = FixedPoint64;
using Q = FixedPointQuaternion;
using V = FixedPointVector3;

F Clamp01(F t) { return F::Clamp(t, F::Zero, F::One); }

Q Scaled(const Q& q, F s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
}  // namespace

std::string FixedPointVector3::ToString() const {
    return engine::Format("({0:F1}, {1:F1}, {2:F1})", x.AsFloat(), y.AsFloat(), z.AsFloat());
}

// forward and upwards must not be parallel, or their cross product has no direction to normalise.
// yAxis needs no normalising, being the cross product of two perpendicular unit vectors.
FixedPointMatrix FixedPointMatrix::LookAt(const V& forward, const V& upwards) {
    const V zAxis = forward.normalized();
    const V xAxis = V::Cross(upwards, zAxis).normalized();
    const V yAxis = V::Cross(zAxis, xAxis);
    return {xAxis.x, xAxis.y, xAxis.z, yAxis.x, yAxis.y, yAxis.z, zAxis.x, zAxis.y, zAxis.z};
}

Q Q::Add(const Q& a, const Q& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
// The sum is complete before it is assigned, so result may be the same object as a or b.
void Q::Add(const Q& a, const Q& b, Q& result) { result = Add(a, b); }
Q Q::Subtract(const Q& a, const Q& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
void Q::Subtract(const Q& a, const Q& b, Q& result) { result = Subtract(a, b); }
Q Q::Multiply(const Q& q, F s) { return Scaled(q, s); }

// The order matters: as a rotation, a * b applies b first and then a.
Q Q::Multiply(const Q& a, const Q& b) {
    const V av{a.x, a.y, a.z}, bv{b.x, b.y, b.z};
    const V c = V::Cross(av, bv);
    const V v = bv * a.w + av * b.w + c;
    return {v.x, v.y, v.z, a.w * b.w - V::Dot(av, bv)};
}

F Q::Dot(const Q& a, const Q& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Q Q::Conjugate(const Q& q) { return {-q.x, -q.y, -q.z, q.w}; }

// Dividing by the squared length makes this valid for quaternions that are not of unit length. A
// zero quaternion stays zero, whatever factor the division yields.
Q Q::Inverse(const Q& q) { return Scaled(Conjugate(q), F::One / Dot(q, q)); }

void Q::Normalize() { *this = Scaled(*this, F::One / F::Sqrt(Dot(*this, *this))); }

// Angles are in radians. The result equals yaw about y times pitch about x times roll about z, so
// a vector is rolled first, then pitched, then yawed.
void Q::CreateFromYawPitchRoll(F yaw, F pitch, F roll, Q& result) {
    const F hr = roll * F::Half, hp = pitch * F::Half, hy = yaw * F::Half;
    const F sr = F::Sin(hr), cr = F::Cos(hr);
    const F sp = F::Sin(hp), cp = F::Cos(hp);
    const F sy = F::Sin(hy), cy = F::Cos(hy);
    result.x = cy * sp * cr + sy * cp * sr;
    result.y = sy * cp * cr - cy * sp * sr;
    result.z = cy * cp * sr - sy * sp * cr;
    result.w = cy * cp * cr + sy * sp * sr;
}

Q Q::Euler(F x, F y, F z) {
    Q q;
    // The call reorders the arguments: y is the yaw and x the pitch. Euler(0, 90, 0) halves the
    // yaw to 45 degrees and gives about (0, 0.707, 0, 0.707).
    CreateFromYawPitchRoll(y * F::Deg2Rad, x * F::Deg2Rad, z * F::Deg2Rad, q);
    return q;
}

V Q::eulerAngles() const {
    const F one = F::One, two = F::Two;
    const F ex = F::Atan2(two * (y * z - w * x), one - two * (x * x + y * y));
    // Rounding in the products can push the value slightly past 1 or -1, outside the arcsine's
    // domain.
    const F t = F::Clamp(-two * (x * z + w * y), -one, one);
    const F ey = F::Asin(t);
    const F ez = F::Atan2(two * (x * y - w * z), one - two * (y * y + z * z));
    return {ex * F::Rad2Deg, ey * F::Rad2Deg, ez * F::Rad2Deg};
}

// Only the direction of axis matters, as the local copy is normalised. 180 degrees about (0, 1, 0)
// gives h = pi/2 and so about (0, 1, 0, 0).
Q Q::AngleAxis(F angle, V axis) {
    axis = axis * F::Deg2Rad;
    axis.Normalize();
    const F h = angle * F::Deg2Rad * F::Half;
    const F s = F::Sin(h);
    return {axis.x * s, axis.y * s, axis.z * s, F::Cos(h)};
}

Q Q::FromToRotation(const V& from, const V& to) {
    const V c = V::Cross(from, to);
    Q q{c.x, c.y, c.z, V::Dot(from, to)};
    // Adding the product of the lengths to the dot product turns the full angle into the half
    // angle once normalised. From (1, 0, 0) to (0, 1, 0) this gives (0, 0, 1, 1), a quarter turn
    // about z. Opposite vectors cancel to zero and leave no axis.
    q.w = q.w + F::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    q.Normalize();
    return q;
}

Q Q::LookRotation(const V& forward, const V& upwards) {
    return CreateFromMatrix(FixedPointMatrix::LookAt(forward, upwards));
}

Q Q::CreateFromMatrix(const FixedPointMatrix& m) {
    Q q;
    CreateFromMatrix(m, q);
    return q;
}

// Expects a rotation matrix with the basis axes in its rows, as LookAt builds it; a transposed
// matrix would give the inverse rotation.
void Q::CreateFromMatrix(const FixedPointMatrix& m, Q& result) {
    const F one = F::One, half = F::Half;
    const F trace = m.M11 + m.M22 + m.M33;
    if (trace > F::Zero) {
        // s is twice w. The identity has trace 3, so s = 2, w = 1 and r = 0.25.
        const F s = F::Sqrt(trace + one);
        result.w = s * half;
        const F r = half / s;
        result.x = (m.M23 - m.M32) * r;
        result.y = (m.M31 - m.M13) * r;
        result.z = (m.M12 - m.M21) * r;
    } else if (m.M11 >= m.M22 && m.M11 >= m.M33) {
        // With trace <= 0, solving for the component of the largest diagonal entry keeps the
        // radicand at 1 or more, so Sqrt gets no negative input and s is never a tiny divisor. The
        // next two branches do the same for y and z.
        const F s = F::Sqrt(one + m.M11 - m.M22 - m.M33);
        const F r = half / s;
        result.x = s * half;
        result.y = (m.M12 + m.M21) * r;
        result.z = (m.M13 + m.M31) * r;
        result.w = (m.M23 - m.M32) * r;
    } else if (m.M22 > m.M33) {
        const F s = F::Sqrt(one + m.M22 - m.M11 - m.M33);
        const F r = half / s;
        result.x = (m.M21 + m.M12) * r;
        result.y = s * half;
        result.z = (m.M32 + m.M23) * r;
        result.w = (m.M31 - m.M13) * r;
    } else {
        const F s = F::Sqrt(one + m.M33 - m.M11 - m.M22);
        const F r = half / s;
        result.x = (m.M31 + m.M13) * r;
        result.y = (m.M32 + m.M23) * r;
        result.z = s * half;
        result.w = (m.M12 - m.M21) * r;
    }
}

F Q::Angle(const Q& a, const Q& b) {
    const Q f = b * Inverse(a);
    const F d = F::Acos(f.w) * F::Two * F::Rad2Deg;
    // A quaternion and its negation are the same rotation, so angles above 180 fold back: 350
    // becomes 10.
    return d <= F(180) ? d : F(360) - d;
}

Q Q::Lerp(const Q& a, const Q& b, F t) { return LerpUnclamped(a, b, Clamp01(t)); }

// A t outside 0 to 1 extrapolates. Unlike in Slerp, b is not negated when the dot product is
// negative.
Q Q::LerpUnclamped(const Q& a, const Q& b, F t) {
    Q q = Scaled(a, F::One - t) + Scaled(b, t);
    q.Normalize();
    return q;
}

Q Q::Slerp(const Q& from, Q to, F t) {
    F d = Dot(from, to);
    if (d < F::Zero) {
        // Negating to keeps its rotation but selects the shorter arc.
        to = Scaled(to, F(-1));
        d = -d;
    }
    const F h = F::Acos(d);
    const F sinH = F::Sin(h);
    // Must precede the division by sinH, which would yield the factor -1 instead of failing.
    if (sinH == F::Zero) return to;
    t = Clamp01(t);
    // With d = 0.5, h is 60 degrees; t = 0.5 then weights both ends by sin 30 / sin 60, about
    // 0.577.
    return Scaled(Scaled(from, F::Sin((F::One - t) * h)) + Scaled(to, F::Sin(t * h)), F::One / sinH);
}

Q Q::RotateTowards(const Q& from, Q to, F maxDegreesDelta) {
    F d = Dot(from, to);
    if (d < F::Zero) {
        to = Scaled(to, F(-1));
        d = -d;
    }
    const F h = F::Acos(d);
    const F theta = h * F::Two;
    F m = maxDegreesDelta * F::Deg2Rad;
    // The full rotation angle is twice h. For a step of zero or more, this return also covers
    // theta = 0 ahead of the division below. With theta at 90 degrees and a step of 30, m becomes
    // 1/3.
    if (m >= theta) return to;
    m = m / theta;
    const F sinH = F::Sin(h);
    return Scaled(Scaled(from, F::Sin((F::One - m) * h)) + Scaled(to, F::Sin(m * h)), F::One / sinH);
}

std::string Q::ToString() const {
    return engine::Format("({0:f1}, {1:f1}, {2:f1}, {3:f1})", x.AsFloat(), y.AsFloat(), z.AsFloat(), w.AsFloat());
}

engine::Quaternion Q::ToQuaternion() const { return {x.AsFloat(), y.AsFloat(), z.AsFloat(), w.AsFloat()}; }

// Applies the rotation matrix expanded from q, which must have unit length, or the vector is
// distorted. A quarter turn about z takes (1, 0, 0) to about (0, 1, 0).
V operator*(const Q& q, const V& v) {
    const F X = q.x * F::Two, Y = q.y * F::Two, Z = q.z * F::Two;
    const F xx = q.x * X, yy = q.y * Y, zz = q.z * Z;
    const F xy = q.x * Y, xz = q.x * Z, yz = q.y * Z;
    const F wx = q.w * X, wy = q.w * Y, wz = q.w * Z;
    const F one = F::One;
    return {(one - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (one - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (one - (xx + yy)) * v.z};
}

std::shared_ptr<Bounds> Bounds::GetInstance(const std::vector<V>& points) {
    auto b = std::make_shared<Bounds>();
    if (points.empty()) return b;
    // Starting from a real point avoids artificial extremes; an empty list returns the box as
    // default-constructed.
    b->min_ = b->max_ = points.front();
    for (const V& p : points) {
        b->min_ = {F::Min(b->min_.x, p.x), F::Min(b->min_.y, p.y), F::Min(b->min_.z, p.z)};
        b->max_ = {F::Max(b->max_.x, p.x), F::Max(b->max_.y, p.y), F::Max(b->max_.z, p.z)};
    }
    return b;
}

// The corners are stored unchecked: if min exceeds max on some axis, Countain is false for every
// point.
std::shared_ptr<Bounds> Bounds::GetInstance(const V& min, const V& max) {
    auto b = std::make_shared<Bounds>();
    b->min_ = min;
    b->max_ = max;
    return b;
}

bool Bounds::Countain(const V& p) const {
    return min_.x <= p.x && p.x <= max_.x && min_.y <= p.y && p.y <= max_.y && min_.z <= p.z && p.z <= max_.z;
}

V Bounds::GetClosest(const V& p) const {
    if (Countain(p)) return p;
    // Clamping each axis on its own gives the nearest point of the box: for a box from 0 to 1, (2,
    // 0.5, -1) maps to (1, 0.5, 0).
    return {F::Clamp(p.x, min_.x, max_.x), F::Clamp(p.y, min_.y, max_.y), F::Clamp(p.z, min_.z, max_.z)};
}

}  // namespace Corvane::Math::FixedPoint
