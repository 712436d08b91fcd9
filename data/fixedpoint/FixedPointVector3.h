/*
 * Gives component-wise arithmetic, products, length and unit-length scaling over three
 * FixedPoint64 values. Lengths build on one another: normalized() copies the vector and calls
 * Normalize, which divides by magnitude(), the root of sqrMagnitude(). No state is shared beyond
 * the constant directions defined after the struct.
 */
#pragma once
// Vector of three fixed-point numbers (left-handed, y up, z forward).
#include <string>

#include "data/fixedpoint/FixedPoint64.h"

namespace Corvane::Math::FixedPoint {

struct FixedPointVector3 {
    FixedPoint64 x, y, z;

    constexpr FixedPointVector3() = default;
    constexpr FixedPointVector3(FixedPoint64 x_, FixedPoint64 y_, FixedPoint64 z_) : x(x_), y(y_), z(z_) {}

    static const FixedPointVector3 zero, one, up, down, left, right, forward, back;

    // Squares need far more range than the components: (300, 400, 0) already gives 250000 for a
    // length of 500.
    FixedPoint64 sqrMagnitude() const { return x * x + y * y + z * z; }
    FixedPoint64 magnitude() const { return FixedPoint64::Sqrt(sqrMagnitude()); }
    // Unit length in place; the zero vector stays zero.
    void Normalize() {
        // Taken once before the divisions, since each one overwrites a component that the length
        // depends on.
        const FixedPoint64 m = magnitude();
        // Keeps the divisions away from a zero length; a vector whose length comes out as zero is
        // set to zero too.
        if (m > FixedPoint64::Zero) {
            x = x / m;
            y = y / m;
            z = z / m;
        } else {
            *this = zero;
        }
    }
    FixedPointVector3 normalized() const {
        FixedPointVector3 v = *this;
        v.Normalize();
        return v;
    }

    static FixedPoint64 Dot(const FixedPointVector3& a, const FixedPointVector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    static FixedPointVector3 Cross(const FixedPointVector3& a, const FixedPointVector3& b) {
        // Order matters: right x up gives z = 1 * 1 - 0 * 0 = 1, which is forward, while up x
        // right gives back.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }

    friend FixedPointVector3 operator+(const FixedPointVector3& a, const FixedPointVector3& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend FixedPointVector3 operator-(const FixedPointVector3& a, const FixedPointVector3& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend FixedPointVector3 operator-(const FixedPointVector3& a) { return {-a.x, -a.y, -a.z}; }
    friend FixedPointVector3 operator*(const FixedPointVector3& a, FixedPoint64 s) { return {a.x * s, a.y * s, a.z * s}; }
    friend FixedPointVector3 operator*(FixedPoint64 s, const FixedPointVector3& a) { return a * s; }
    friend FixedPointVector3 operator/(const FixedPointVector3& a, FixedPoint64 s) { return {a.x / s, a.y / s, a.z / s}; }
    // Compares component by component with no tolerance added here, so results that differ only by
    // rounding are unequal.
    friend bool operator==(const FixedPointVector3&, const FixedPointVector3&) = default;

    std::string ToString() const;
};

// Defined out here because the struct is still incomplete inside its own body; inline lets several
// source files include the header.
inline constexpr FixedPointVector3 FixedPointVector3::zero{0, 0, 0};
inline constexpr FixedPointVector3 FixedPointVector3::one{1, 1, 1};
inline constexpr FixedPointVector3 FixedPointVector3::up{0, 1, 0};
inline constexpr FixedPointVector3 FixedPointVector3::down{0, -1, 0};
inline constexpr FixedPointVector3 FixedPointVector3::left{-1, 0, 0};
inline constexpr FixedPointVector3 FixedPointVector3::right{1, 0, 0};
inline constexpr FixedPointVector3 FixedPointVector3::forward{0, 0, 1};
inline constexpr FixedPointVector3 FixedPointVector3::back{0, 0, -1};

}  // namespace Corvane::Math::FixedPoint
