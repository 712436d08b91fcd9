#pragma once
// 3x3 fixed-point matrix, row by row.
#include "data/fixedpoint/FixedPointVector3.h"

namespace Corvane::Math::FixedPoint {

struct FixedPointMatrix {
    FixedPoint64 M11, M12, M13;
    FixedPoint64 M21, M22, M23;
    FixedPoint64 M31, M32, M33;

    static const FixedPointMatrix InternalIdentity, Identity, Zero;

    // Rows: the basis x = upwards x z, y = z x x, z = forward, each normalised.
    static FixedPointMatrix LookAt(const FixedPointVector3& forward, const FixedPointVector3& upwards);

    friend bool operator==(const FixedPointMatrix&, const FixedPointMatrix&) = default;
};

inline constexpr FixedPointMatrix FixedPointMatrix::InternalIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};
inline constexpr FixedPointMatrix FixedPointMatrix::Identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
inline constexpr FixedPointMatrix FixedPointMatrix::Zero{0, 0, 0, 0, 0, 0, 0, 0, 0};

}  // namespace Corvane::Math::FixedPoint
