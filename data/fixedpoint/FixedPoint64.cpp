/*
 * Converts, compares and computes with numbers held as a signed 64-bit raw value, 32 bits of it
 * fraction, so 1.0 is raw 4294967296. Sine, cosine, tangent and arc cosine reduce their argument
 * to the range of a lookup table, read it and then restore sign or quadrant; Asin, Atan and the
 * cosines are thin shifts onto another function. Sqrt works bit by bit in integers, and Atan2 uses
 * a rational approximation.
 */
#include "data/fixedpoint/FixedPoint64.h"

#include <cmath>
#include <limits>

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"

namespace Corvane::Math::FixedPoint {

namespace {

constexpr int kLast = FixedPoint64::LUT_SIZE - 1;

int ClampIndex(int64_t index) { return index < 0 ? 0 : index > kLast ? kLast : static_cast<int>(index); }

// Truncates toward zero, so 1.5 scaled to 6442450944 is kept exactly. The range tests must precede
// the cast, which is undefined for NaN or values outside int64. Finite values saturate, while both
// infinities give MIN_VALUE.
int64_t FromScaled(double scaled) {
    if (std::isnan(scaled)) return 0;
    if (scaled == std::numeric_limits<double>::infinity() || scaled == -std::numeric_limits<double>::infinity())
        return FixedPoint64::MIN_VALUE;
    if (scaled >= 9223372036854775808.0) return FixedPoint64::MAX_VALUE;
    if (scaled <= -9223372036854775808.0) return FixedPoint64::MIN_VALUE;
    return static_cast<int64_t>(scaled);
}

// Subtracts as unsigned because negating the lowest int64 would overflow; here it wraps to itself.
int64_t Neg(int64_t v) { return static_cast<int64_t>(0 - static_cast<uint64_t>(v)); }

}  // namespace

FixedPoint64::FixedPoint64(float value) : _raw(FromScaled(static_cast<double>(value) * 4294967296.0)) {}
FixedPoint64::FixedPoint64(double value) : _raw(FromScaled(value * 4294967296.0)) {}

static_assert(std::numeric_limits<long double>::digits >= 64, "AsDecimal needs a 64-bit mantissa");

FixedPoint64 FixedPoint64::FromDecimal(long double value) {
    const long double scaled = std::trunc(value * 4294967296.0L);
    // Written as a negated range test so that NaN, which fails every comparison, throws too.
    if (!(scaled >= -9223372036854775808.0L && scaled < 9223372036854775808.0L))
        throw engine::OverflowException("Value was either too large or too small for an Int64.");
    return FromRaw(static_cast<int64_t>(scaled));
}

FixedPoint64 FixedPoint64::Min(std::span<const FixedPoint64> values) {
    if (values.empty()) return Zero;
    FixedPoint64 m = values[0];
    for (FixedPoint64 v : values) m = Min(m, v);
    return m;
}

FixedPoint64 FixedPoint64::Max(std::span<const FixedPoint64> values) {
    if (values.empty()) return Zero;
    FixedPoint64 m = values[0];
    for (FixedPoint64 v : values) m = Max(m, v);
    return m;
}

// Finds the root one binary digit at a time, with num as the remainder. Pass one takes the integer
// root of the raw value; pass two adds 16 more bits, which avoids 128-bit arithmetic. For 4.0, raw
// 2^34, pass one gives 2^17; shifted left by 32 and halved 16 times it ends at 2^33, which is 2.0.
FixedPoint64 FixedPoint64::Sqrt(FixedPoint64 x) {
    if (x._raw < 0) throw engine::ArgumentOutOfRangeException("Negative value passed to Sqrt (Parameter 'x')");
    uint64_t num = static_cast<uint64_t>(x._raw);
    uint64_t result = 0;
    uint64_t bit = uint64_t{1} << (NUM_BITS - 2);
    while (bit > num) bit >>= 2;
    for (int pass = 0; pass < 2; ++pass) {
        while (bit != 0) {
            if (num >= result + bit) {
                num -= result + bit;
                result = (result >> 1) + bit;
            } else {
                result >>= 1;
            }
            bit >>= 2;
        }
        if (pass == 0) {
            // A remainder above 32 bits would lose its top in the shift. It is at most twice the
            // root, so taking the root off first makes it fit, and the result gains the matching
            // half unit.
            if (num > (uint64_t{1} << (NUM_BITS / 2)) - 1) {
                num -= result;
                num = (num << (NUM_BITS / 2)) - 0x80000000u;
                result = (result << (NUM_BITS / 2)) + 0x80000000u;
            } else {
                num <<= NUM_BITS / 2;
                result <<= NUM_BITS / 2;
            }
            bit = uint64_t{1} << (NUM_BITS / 2 - 2);
        }
    }
    // A remainder larger than the root means the next bit would be 1, so round up.
    if (num > result) ++result;
    return FromRaw(static_cast<int64_t>(result));
}

// Folds an angle into the first quarter turn and reports how to undo it. For 300 degrees,
// flipVertical is set and 120 remains; then flipHorizontal is set and 30 is returned. The caller
// mirrors the index to 60 and negates, giving -sin 60.
int64_t FixedPoint64::ClampSinValue(int64_t angle, bool& flipHorizontal, bool& flipVertical) {
    int64_t clamped2Pi = angle % PI_TIMES_2;
    // The remainder keeps the sign of the angle. A negative exact multiple becomes a full turn
    // here, which is why PI may come off more than once below.
    if (angle < 0) clamped2Pi += PI_TIMES_2;
    flipVertical = clamped2Pi >= PI;
    int64_t clampedPi = clamped2Pi;
    while (clampedPi >= PI) clampedPi -= PI;
    flipHorizontal = clampedPi >= PI_OVER_2;
    int64_t clampedPiOver2 = clampedPi;
    if (clampedPiOver2 >= PI_OVER_2) clampedPiOver2 -= PI_OVER_2;
    return clampedPiOver2;
}

FixedPoint64 FixedPoint64::Sin(FixedPoint64 x) {
    bool flipHorizontal = false, flipVertical = false;
    const FixedPoint64 clamped = FromRaw(ClampSinValue(x._raw, flipHorizontal, flipVertical));
    int index = ClampIndex(Round(FastMul(clamped, LutInterval)).AsLong());
    if (flipHorizontal) index = kLast - index;
    const int64_t value = SinLut[index];
    return FromRaw(flipVertical ? Neg(value) : value);
}

FixedPoint64 FixedPoint64::FastSin(FixedPoint64 x) {
    bool flipHorizontal = false, flipVertical = false;
    const int64_t clamped = ClampSinValue(x._raw, flipHorizontal, flipVertical);
    // One entry per 32768 raw units, truncated where Sin rounds: 1.0 is position 131072. The clamp
    // catches angles at the very end of the quarter.
    int index = ClampIndex(clamped >> 15);
    if (flipHorizontal) index = kLast - index;
    const int64_t value = SinLut[index];
    return FromRaw(flipVertical ? Neg(value) : value);
}

FixedPoint64 FixedPoint64::Cos(FixedPoint64 x) {
    const int64_t r = x._raw;
    // Both shifts land on the same phase, a full turn apart. Choosing by sign moves the raw value
    // toward zero, so a large angle cannot overflow.
    return Sin(FromRaw(r > 0 ? WrapSub(r, PI + PI_OVER_2) : WrapAdd(r, PI_OVER_2)));
}

FixedPoint64 FixedPoint64::FastCos(FixedPoint64 x) {
    const int64_t r = x._raw;
    return FastSin(FromRaw(r > 0 ? WrapSub(r, PI + PI_OVER_2) : WrapAdd(r, PI_OVER_2)));
}

// Uses the period of PI and two symmetries, tan(-a) = -tan(a) and tan(PI - a) = -tan(a); for -120
// degrees the flips cancel and tan 60 is returned.
FixedPoint64 FixedPoint64::Tan(FixedPoint64 x) {
    int64_t clampedPi = x._raw % PI;
    bool flip = false;
    if (clampedPi < 0) {
        clampedPi = -clampedPi;
        flip = true;
    }
    if (clampedPi > PI_OVER_2) {
        flip = !flip;
        clampedPi = PI - clampedPi;
    }
    const FixedPoint64 rawIndex = FastMul(FromRaw(clampedPi), LutInterval);
    const FixedPoint64 rounded = Round(rawIndex);
    const FixedPoint64 error = FastSub(rawIndex, rounded);
    const int index = ClampIndex(rounded.AsLong());
    const FixedPoint64 nearest = FromRaw(TanLut[index]);
    // Interpolates from the nearest entry. Position 9.8 rounds to 10 with error -0.2, so the
    // neighbour is 9 and a fifth of the gap comes off.
    const FixedPoint64 second = FromRaw(TanLut[ClampIndex(int64_t{index} + Sign(error))]);
    const int64_t delta = FastMul(error, FastAbs(FastSub(nearest, second)))._raw;
    const int64_t value = WrapAdd(nearest._raw, delta);
    return FromRaw(flip ? Neg(value) : value);
}

FixedPoint64 FixedPoint64::Acos(FixedPoint64 x) {
    if (x._raw == 0) return PiOver2;
    const FixedPoint64 rawIndex = FastMul(Abs(x), FixedPoint64(LUT_SIZE));
    FixedPoint64 rounded = Round(rawIndex);
    // An input of 1 lands on LUT_SIZE, one past the end. After the cap the neighbour clamps to the
    // same entry, so the interpolation adds nothing.
    if (rounded._raw > FixedPoint64(kLast)._raw) rounded = FixedPoint64(kLast);
    const FixedPoint64 fraction = FastSub(rawIndex, rounded);
    const int index = ClampIndex(rounded.AsLong());
    const FixedPoint64 nearest = FromRaw(AcosLut[index]);
    const FixedPoint64 neighbour = FromRaw(AcosLut[ClampIndex(int64_t{index} + Sign(fraction))]);
    // The table falls: moving towards the neighbour subtracts.
    const FixedPoint64 value = FastSub(nearest, FastMul(fraction, FastAbs(FastSub(nearest, neighbour))));
    return x._raw > 0 ? value : FastSub(Pi, value);
}

FixedPoint64 FixedPoint64::Asin(FixedPoint64 x) { return PiOver2 - Acos(x); }

FixedPoint64 FixedPoint64::Atan(FixedPoint64 x) { return Atan2(x, One); }

FixedPoint64 FixedPoint64::Atan2(FixedPoint64 y, FixedPoint64 x) {
    const int64_t yl = y._raw, xl = x._raw;
    // Must come before the division below; the origin yields Zero.
    if (xl == 0) {
        if (yl > 0) return PiOver2;
        if (yl == 0) return Zero;
        return -PiOver2;
    }
    const FixedPoint64 z = y / x;
    const FixedPoint64 k = EN2 * FixedPoint64(28);
    const FixedPoint64 q = (k * z) * z;
    if (One + q == MaxValue) return yl < 0 ? -PiOver2 : PiOver2;
    if (Abs(z) < One) {
        const FixedPoint64 atan = z / (One + q);
        if (xl < 0) return yl < 0 ? atan - Pi : atan + Pi;
        return atan;
    }
    const FixedPoint64 atan = PiOver2 - z / (z * z + k);
    // For steep slopes the sign of y alone settles the quadrant: y = x = -1 gives z = 1, an angle
    // in the first quadrant, and subtracting Pi moves it to the third.
    return yl < 0 ? atan - Pi : atan;
}

// Goes through float, so only about seven significant digits survive.
std::string FixedPoint64::ToString() const { return engine::ToString(AsFloat()); }

}  // namespace Corvane::Math::FixedPoint
