/*
 * Holds a number and all its arithmetic in one 64-bit integer, so values copy, compare and hash as
 * plain integers. Constructors scale ordinary numbers into that integer, while FromRaw takes its
 * bits unchanged and is how the arithmetic functions build new results. The operators forward to
 * static functions: addition, subtraction and multiplication wrap, division goes to Div, which
 * saturates, and the clamping Overflow forms must be called by name. Div is defined ahead of the
 * constants because several of them are computed with it at compile time.
 */
#pragma once
// Q32.32 fixed-point number: the same bits on every build and device.
//
// All arithmetic is integer arithmetic; sums, differences and products wrap in 64 bits (done on
// unsigned values, so no signed overflow), every shift is in range. Floating point appears only
// in the conversions and in ToString. Three raw patterns are reserved: MIN_VALUE reads as NaN,
// MAX_VALUE as +infinity and MIN_VALUE + 1 as -infinity. Division by zero gives -1.
//
// The sine, tangent and arc-cosine tables (SinLut, TanLut, AcosLut; LUT_SIZE entries each) are
// generated at build time in quad precision (tools/fixedpoint_lut).
#include <cstdint>
#include <limits>
#include <functional>
#include <span>
#include <string>
#include <type_traits>

namespace Corvane::Math::FixedPoint {

struct FixedPoint64 {
    static constexpr int64_t MAX_VALUE = INT64_MAX;
    static constexpr int64_t MIN_VALUE = INT64_MIN;
    static constexpr int NUM_BITS = 64;
    static constexpr int FRACTIONAL_PLACES = 32;
    // This and the other int64_t constants of scaled numbers are raw values, meant for FromRaw.
    // Passed to a constructor they would be shifted by 32 a second time.
    static constexpr int64_t ONE = int64_t{1} << 32;
    static constexpr int64_t TWO = ONE * 2;
    static constexpr int64_t TEN = ONE * 10;
    static constexpr int64_t HALF = int64_t{1} << 31;
    // Each of the three is truncated from its own exact value, so they are not exact multiples of
    // each other: 2 * PI is 26986075408, one raw step below PI_TIMES_2.
    static constexpr int64_t PI_TIMES_2 = 26986075409;
    static constexpr int64_t PI = 13493037704;
    static constexpr int64_t PI_OVER_2 = 6746518852;
    // One table entry per 2^15 raw steps of a quarter turn.
    static constexpr int LUT_SIZE = static_cast<int>(PI_OVER_2 >> 15);  // 205887

    // The value times 2^32: 1.5 is stored as 6442450944 and -0.25 as -1073741824.
    int64_t _raw = 0;

    constexpr FixedPoint64() = default;
    // n * 2^32 (wrapping).
    constexpr FixedPoint64(int32_t n) : _raw(static_cast<int64_t>(static_cast<uint64_t>(int64_t{n}) << 32)) {}
    // Only the low 32 bits of n survive: 2^32 + 1 gives 1, and 2^31 gives raw MIN_VALUE, which
    // reads as NaN.
    constexpr FixedPoint64(int64_t n) : _raw(static_cast<int64_t>(static_cast<uint64_t>(n) << 32)) {}
    // value * 2^32 truncated toward zero, saturating; NaN input gives 0, infinities give NaN.
    FixedPoint64(float value);
    FixedPoint64(double value);

    // Skips the scaling of the constructors: FromRaw(1) is 2^-32, whereas FixedPoint64(1) is one.
    static constexpr FixedPoint64 FromRaw(int64_t raw) {
        FixedPoint64 v;
        v._raw = raw;
        return v;
    }
    constexpr int64_t RawValue() const { return _raw; }

    // Read-only values (defined below the class).
    static const FixedPoint64 MaxValue, MinValue, PositiveInfinity, NegativeInfinity, NaN;
    // Members of the class's own type can only be declared here, since the type is incomplete
    // until its closing brace.
    static const FixedPoint64 One, Two, Ten, Half, Zero;
    static const FixedPoint64 EN1, EN2, EN3, EN4, EN5, EN6, EN7, EN8, Epsilon;
    static const FixedPoint64 Pi, PiOver2, PiTimes2, PiInv, PiOver2Inv, Deg2Rad, Rad2Deg, LutInterval;
    static const double Precision;
    static const int64_t SinLut[];
    static const int64_t TanLut[];
    static const int64_t AcosLut[];

    // ---- unchecked and saturating forms ----
    static constexpr FixedPoint64 FastAdd(FixedPoint64 x, FixedPoint64 y) { return FromRaw(WrapAdd(x._raw, y._raw)); }
    static constexpr FixedPoint64 FastSub(FixedPoint64 x, FixedPoint64 y) { return FromRaw(WrapSub(x._raw, y._raw)); }
    // (xl*yl >> 32) + xl*yh + xh*yl + (xh*yh << 32), wrapping: the same bits as the full
    // 128-bit product shifted right by 32 (floor), truncated to 64 bits, i.e. bits 32..95 of it.
    // Taken as (low >> 32) | (high << 32): two plain shifts are cheaper than a double shift.
    static constexpr FixedPoint64 FastMul(FixedPoint64 x, FixedPoint64 y) {
        uint64_t low, high;
#if defined(__x86_64__)
        // Inline assembly cannot run in a constant expression, so compile-time calls take the
        // __int128 branch, which yields the same two halves.
        if (!std::is_constant_evaluated()) {
            __asm__("imulq %3" : "=a"(low), "=d"(high) : "a"(x._raw), "rm"(y._raw) : "cc");
        } else
#endif
        {
            __extension__ using Int128 = __int128;
            const Int128 product = static_cast<Int128>(x._raw) * y._raw;
            low = static_cast<uint64_t>(product);
            high = static_cast<uint64_t>(product >> 64);
        }
        // 1.5 * 2 is 3 * 2^31 times 2^33, or 3 * 2^64: low is 0, high is 3, and the result is 3 <<
        // 32. The shift floors, so raw -1 times raw 1 stays raw -1 rather than becoming 0.
        return FromRaw(static_cast<int64_t>((low >> 32) | (high << 32)));
    }
    static constexpr FixedPoint64 FastMod(FixedPoint64 x, FixedPoint64 y) { return Mod(x, y); }
    // Raw MIN_VALUE has no positive counterpart and comes back unchanged; Abs maps it to MaxValue
    // instead.
    static constexpr FixedPoint64 FastAbs(FixedPoint64 x) { return FromRaw(x._raw < 0 ? WrapNeg(x._raw) : x._raw); }
    // A sum has overflowed when both operands share a sign and the sum has the other one. The flag
    // is only ever set, never cleared, so a chain of calls can share it; the caller must start it
    // at false.
    static constexpr int64_t AddOverflowHelper(int64_t x, int64_t y, bool& overflow) {
        const int64_t sum = WrapAdd(x, y);
        overflow |= ((~(x ^ y) & (x ^ sum)) & MIN_VALUE) != 0;
        return sum;
    }
    static constexpr FixedPoint64 OverflowAdd(FixedPoint64 x, FixedPoint64 y) {
        const int64_t xl = x._raw, yl = y._raw;
        int64_t sum = WrapAdd(xl, yl);
        // Overflow needs operands of equal sign, so the sign of x alone picks the limit. The
        // limits are the raw ends of the range, which are reserved patterns, not MaxValue and
        // MinValue.
        if (((~(xl ^ yl) & (xl ^ sum)) & MIN_VALUE) != 0) sum = xl > 0 ? MAX_VALUE : MIN_VALUE;
        return FromRaw(sum);
    }
    static constexpr FixedPoint64 OverflowSub(FixedPoint64 x, FixedPoint64 y) {
        const int64_t xl = x._raw, yl = y._raw;
        int64_t diff = WrapSub(xl, yl);
        // A difference can overflow only when the signs differ, and it then carries the wrong sign
        // relative to x.
        if (((xl ^ yl) & (xl ^ diff) & MIN_VALUE) != 0) diff = xl < 0 ? MIN_VALUE : MAX_VALUE;
        return FromRaw(diff);
    }
    static constexpr FixedPoint64 OverflowMul(FixedPoint64 x, FixedPoint64 y);
    static constexpr FixedPoint64 Div(FixedPoint64 x, FixedPoint64 y);
    static constexpr FixedPoint64 Mod(FixedPoint64 x, FixedPoint64 y) {
        // Any integer is divisible by raw -1, and MIN_VALUE % -1 would be undefined behaviour
        // because its quotient does not fit. Otherwise the remainder takes the sign of x.
        if (y._raw == -1) return FromRaw(0);
        if (y._raw == 0) return x;
        return FromRaw(x._raw % y._raw);
    }

    // ---- simple functions ----
    static constexpr int Sign(FixedPoint64 v) { return v._raw < 0 ? -1 : v._raw > 0 ? 1 : 0; }
    static constexpr FixedPoint64 Abs(FixedPoint64 v) {
        // Negating MIN_VALUE would overflow, so it is mapped to the largest finite value.
        if (v._raw == MIN_VALUE) return FromRaw(MAX_VALUE - 1);
        return FromRaw(v._raw < 0 ? -v._raw : v._raw);
    }
    static constexpr FixedPoint64 Floor(FixedPoint64 v) {
        // Clearing the fraction bits of a two's complement number rounds toward minus infinity:
        // -0.5 becomes -1, not 0.
        return FromRaw(static_cast<int64_t>(static_cast<uint64_t>(v._raw) & 0xFFFFFFFF00000000u));
    }
    static constexpr FixedPoint64 Ceiling(FixedPoint64 v) {
        return (v._raw & 0xFFFFFFFF) != 0 ? FastAdd(Floor(v), FromRaw(ONE)) : v;
    }
    // To nearest, ties to even.
    static constexpr FixedPoint64 Round(FixedPoint64 v) {
        const int64_t fraction = v._raw & 0xFFFFFFFF;
        const FixedPoint64 integral = Floor(v);
        if (fraction < HALF) return integral;
        if (fraction > HALF) return FastAdd(integral, FromRaw(ONE));
        // Exactly halfway: the lowest integer bit decides. 2.5 has the even floor 2 and stays
        // there; -2.5 has the odd floor -3 and moves up to -2.
        return (integral._raw & ONE) == 0 ? integral : FastAdd(integral, FromRaw(ONE));
    }
    static constexpr FixedPoint64 Min(FixedPoint64 a, FixedPoint64 b) { return a._raw <= b._raw ? a : b; }
    static constexpr FixedPoint64 Max(FixedPoint64 a, FixedPoint64 b) { return a._raw >= b._raw ? a : b; }
    // The extreme element; Zero for an empty array.
    static FixedPoint64 Min(std::span<const FixedPoint64> values);
    static FixedPoint64 Max(std::span<const FixedPoint64> values);
    static constexpr FixedPoint64 Clamp(FixedPoint64 v, FixedPoint64 min, FixedPoint64 max) {
        return v._raw < min._raw ? min : v._raw > max._raw ? max : v;
    }
    // x must be nonzero, because the loops end only on a set bit. Steps of four bits come first,
    // then single bits: for x = 1, fifteen steps give 60 and three more give 63.
    static constexpr int CountLeadingZeroes(uint64_t x) {
        int result = 0;
        while ((x & 0xF000000000000000u) == 0) {
            result += 4;
            x <<= 4;
        }
        while ((x & 0x8000000000000000u) == 0) {
            result += 1;
            x <<= 1;
        }
        return result;
    }

    // ---- roots and trigonometry (radians) ----
    // ArgumentOutOfRangeException "Negative value passed to Sqrt" for x < 0.
    static FixedPoint64 Sqrt(FixedPoint64 x);
    static FixedPoint64 Sin(FixedPoint64 x);
    static FixedPoint64 FastSin(FixedPoint64 x);
    static FixedPoint64 Cos(FixedPoint64 x);
    static FixedPoint64 FastCos(FixedPoint64 x);
    static FixedPoint64 Tan(FixedPoint64 x);
    static FixedPoint64 Acos(FixedPoint64 x);
    static FixedPoint64 Asin(FixedPoint64 x);
    static FixedPoint64 Atan(FixedPoint64 x);
    static FixedPoint64 Atan2(FixedPoint64 y, FixedPoint64 x);
    // The angle reduced to [0, PI_OVER_2) with the two flips of the sine's symmetry.
    static int64_t ClampSinValue(int64_t angle, bool& flipHorizontal, bool& flipVertical);

    // ---- conversions ----
    static FixedPoint64 FromFloat(float value) { return FixedPoint64(value); }
    static float ToFloat(FixedPoint64 v) { return v.AsFloat(); }
    // The arithmetic shift floors, so -1.5 converts to -2, unlike a C++ cast from a floating-point
    // value.
    explicit constexpr operator int64_t() const { return _raw >> 32; }
    explicit operator float() const { return AsFloat(); }
    explicit operator double() const { return AsDouble(); }
    constexpr int32_t AsInt() const { return static_cast<int32_t>(_raw >> 32); }
    constexpr int64_t AsLong() const { return _raw >> 32; }
    constexpr int32_t ToInt() const { return AsInt(); }
    // The scaling by 2^-32 is exact, but large raw values are rounded to fit a double and then a
    // float. Reserved patterns get no special treatment: PositiveInfinity comes out as 2147483648.
    float AsFloat() const { return static_cast<float>(static_cast<double>(_raw) * (1.0 / 4294967296.0)); }
    double AsDouble() const { return static_cast<double>(_raw) * (1.0 / 4294967296.0); }
    // Exact: a long double carries the 64 bits of every raw value divided by 2^32.
    long double AsDecimal() const { return static_cast<long double>(_raw) / 4294967296.0L; }
    explicit operator long double() const { return AsDecimal(); }
    // value * 2^32 truncated toward zero; OverflowException outside the 64-bit range or for NaN.
    static FixedPoint64 FromDecimal(long double value);
    constexpr bool IsTrue() const { return _raw != 0; }
    constexpr bool IsInfinity() const { return _raw == MAX_VALUE || _raw == MIN_VALUE + 1; }
    constexpr bool IsNaN() const { return _raw == MIN_VALUE; }

    constexpr bool Equals(FixedPoint64 o) const { return _raw == o._raw; }
    size_t GetHashCode() const { return std::hash<int64_t>{}(_raw); }
    constexpr int CompareTo(FixedPoint64 o) const { return _raw < o._raw ? -1 : _raw > o._raw ? 1 : 0; }
    // The value as a 32-bit float in its shortest round-trip text ("1.5").
    std::string ToString() const;

    // ---- operators ----
    friend constexpr FixedPoint64 operator+(FixedPoint64 x, FixedPoint64 y) { return FastAdd(x, y); }
    friend constexpr FixedPoint64 operator-(FixedPoint64 x, FixedPoint64 y) { return FastSub(x, y); }
    friend constexpr FixedPoint64 operator*(FixedPoint64 x, FixedPoint64 y) { return FastMul(x, y); }
    friend constexpr FixedPoint64 operator/(FixedPoint64 x, FixedPoint64 y) { return Div(x, y); }
    friend constexpr FixedPoint64 operator%(FixedPoint64 x, FixedPoint64 y) { return Mod(x, y); }
    friend constexpr FixedPoint64 operator-(FixedPoint64 x) {
        return FromRaw(x._raw == MIN_VALUE ? MAX_VALUE - 1 : -x._raw);
    }
    FixedPoint64& operator+=(FixedPoint64 o) { return *this = *this + o; }
    FixedPoint64& operator-=(FixedPoint64 o) { return *this = *this - o; }
    FixedPoint64& operator*=(FixedPoint64 o) { return *this = *this * o; }
    FixedPoint64& operator/=(FixedPoint64 o) { return *this = *this / o; }
    // Compares raw bits, so NaN equals itself and, in the ordering below, sorts under every other
    // value.
    friend constexpr bool operator==(FixedPoint64 a, FixedPoint64 b) { return a._raw == b._raw; }
    friend constexpr auto operator<=>(FixedPoint64 a, FixedPoint64 b) { return a._raw <=> b._raw; }

private:
    static constexpr int64_t WrapAdd(int64_t a, int64_t b) {
        return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
    }
    static constexpr int64_t WrapSub(int64_t a, int64_t b) {
        return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
    }
    static constexpr int64_t WrapNeg(int64_t a) { return static_cast<int64_t>(0 - static_cast<uint64_t>(a)); }
};

// Splits each operand into a signed integer half and an unsigned fraction half, adds the four
// partial products and clamps to MaxValue or MinValue when the checks below find that the product
// left the range.
constexpr FixedPoint64 FixedPoint64::OverflowMul(FixedPoint64 x, FixedPoint64 y) {
    const int64_t xr = x._raw, yr = y._raw;
    const uint64_t xlo = static_cast<uint64_t>(xr) & 0xFFFFFFFFu;
    const uint64_t ylo = static_cast<uint64_t>(yr) & 0xFFFFFFFFu;
    const int64_t xhi = xr >> 32, yhi = yr >> 32;
    const uint64_t lolo = xlo * ylo;
    // yhi may be negative. The unsigned product still reads back as the right signed value,
    // because its true magnitude stays below 2^63; the same holds for hilo.
    const int64_t lohi = static_cast<int64_t>(xlo * static_cast<uint64_t>(yhi));
    const int64_t hilo = static_cast<int64_t>(static_cast<uint64_t>(xhi) * ylo);
    const int64_t hihi = xhi * yhi;  // |xhi|, |yhi| <= 2^31: fits
    const int64_t hiResult = static_cast<int64_t>(static_cast<uint64_t>(hihi) << 32);
    bool overflow = false;
    int64_t sum = AddOverflowHelper(static_cast<int64_t>(lolo >> 32), lohi, overflow);
    sum = AddOverflowHelper(sum, hilo, overflow);
    sum = AddOverflowHelper(sum, hiResult, overflow);
    const bool signsEqual = ((xr ^ yr) & MIN_VALUE) == 0;
    const FixedPoint64 maxValue = FromRaw(MAX_VALUE - 1), minValue = FromRaw(MIN_VALUE + 2);
    if (signsEqual) {
        // The flag counts only for positive operands, since with two negative ones an intermediate
        // wrap can cancel out. (-2^31 + 0.5) * -0.5 sets it in the last addition, yet the sum is
        // the correct 2^30 - 0.25.
        if (sum < 0 || (overflow && xr > 0)) return maxValue;
    } else if (sum > 0) {
        return minValue;
    }
    // Catches products whose excess bits were shifted out of hiResult. 65536 * 65536 has hihi =
    // 2^32, so hiResult and sum are 0 and look harmless, but topCarry is 1.
    const int64_t topCarry = hihi >> 32;
    if (topCarry != 0 && topCarry != -1) return signsEqual ? maxValue : minValue;
    if (!signsEqual) {
        const int64_t posOp = xr > yr ? xr : yr;
        const int64_t negOp = xr > yr ? yr : xr;
        // With both magnitudes above one, the product must lie below the negative operand; a sum
        // above it has wrapped.
        if (sum > negOp && negOp < -ONE && posOp > ONE) return minValue;
    }
    return FromRaw(sum);
}

// The bit-by-bit long division computes q = floor(|x| * 2^33 / |y|), saturating when q needs
// more than 64 bits, and rounds with (q + 1) >> 1 in 64 bits (so q = 2^64 - 1 gives 0). One
// 128-by-64 division gives the same q.
constexpr FixedPoint64 FixedPoint64::Div(FixedPoint64 x, FixedPoint64 y) {
    const int64_t xr = x._raw, yr = y._raw;
    // Without this test d would be 0, high >= d would hold, and the result would be a saturated
    // limit.
    if (yr == 0) return FromRaw(-ONE);
    const uint64_t n = xr >= 0 ? static_cast<uint64_t>(xr) : 0 - static_cast<uint64_t>(xr);
    const uint64_t d = yr >= 0 ? static_cast<uint64_t>(yr) : 0 - static_cast<uint64_t>(yr);
    const bool signsEqual = ((xr ^ yr) & MIN_VALUE) == 0;
    const uint64_t high = n >> 31, low = n << 33;  // n * 2^33 as high:low
    // The quotient fits 64 bits only if high < d. The test must precede divq, which raises a
    // divide error when the quotient does not fit.
    if (high >= d) return signsEqual ? FromRaw(MAX_VALUE - 1) : FromRaw(MIN_VALUE + 2);
    uint64_t q;
#if defined(__x86_64__)
    if (!std::is_constant_evaluated()) {
        uint64_t r;
        __asm__("divq %4" : "=a"(q), "=d"(r) : "a"(low), "d"(high), "rm"(d) : "cc");
    } else
#endif
    {
        __extension__ using UInt128 = unsigned __int128;
        q = static_cast<uint64_t>(((static_cast<UInt128>(high) << 64) | low) / d);
    }
    // q carries one extra bit, used for rounding to nearest: 2/3 gives q = 5726623061 and result
    // 2863311531, where the exact value is 2863311530.67. The sign is applied afterwards, so
    // positive and negative quotients round alike.
    const uint64_t result = (q + 1) >> 1;
    return FromRaw(static_cast<int64_t>(signsEqual ? result : 0 - result));
}

inline constexpr FixedPoint64 FixedPoint64::MaxValue = FromRaw(MAX_VALUE - 1);
inline constexpr FixedPoint64 FixedPoint64::MinValue = FromRaw(MIN_VALUE + 2);
inline constexpr FixedPoint64 FixedPoint64::PositiveInfinity = FromRaw(MAX_VALUE);
inline constexpr FixedPoint64 FixedPoint64::NegativeInfinity = FromRaw(MIN_VALUE + 1);
inline constexpr FixedPoint64 FixedPoint64::NaN = FromRaw(MIN_VALUE);
inline constexpr FixedPoint64 FixedPoint64::One = FromRaw(ONE);
inline constexpr FixedPoint64 FixedPoint64::Two = FromRaw(TWO);
inline constexpr FixedPoint64 FixedPoint64::Ten = FromRaw(TEN);
inline constexpr FixedPoint64 FixedPoint64::Half = FromRaw(HALF);
inline constexpr FixedPoint64 FixedPoint64::Zero = FromRaw(0);
// These powers of ten are rounded to whole raw steps, which matters more as they shrink: EN1 is
// raw 429496730, while EN8 is only 43, for an exact 42.95.
inline constexpr FixedPoint64 FixedPoint64::EN1 = Div(FromRaw(ONE), FixedPoint64(10));
inline constexpr FixedPoint64 FixedPoint64::EN2 = Div(FromRaw(ONE), FixedPoint64(100));
inline constexpr FixedPoint64 FixedPoint64::EN3 = Div(FromRaw(ONE), FixedPoint64(1000));
inline constexpr FixedPoint64 FixedPoint64::EN4 = Div(FromRaw(ONE), FixedPoint64(10000));
inline constexpr FixedPoint64 FixedPoint64::EN5 = Div(FromRaw(ONE), FixedPoint64(100000));
inline constexpr FixedPoint64 FixedPoint64::EN6 = Div(FromRaw(ONE), FixedPoint64(1000000));
inline constexpr FixedPoint64 FixedPoint64::EN7 = Div(FromRaw(ONE), FixedPoint64(10000000));
inline constexpr FixedPoint64 FixedPoint64::EN8 = Div(FromRaw(ONE), FixedPoint64(100000000));
inline constexpr FixedPoint64 FixedPoint64::Epsilon = EN3;
inline constexpr FixedPoint64 FixedPoint64::Pi = FromRaw(PI);
inline constexpr FixedPoint64 FixedPoint64::PiOver2 = FromRaw(PI_OVER_2);
inline constexpr FixedPoint64 FixedPoint64::PiTimes2 = FromRaw(PI_TIMES_2);
// 0.3183098861837906715377675267 and 0.6366197723675813430755350535, times 2^32, truncated.
inline constexpr FixedPoint64 FixedPoint64::PiInv = FromRaw(1367130551);
inline constexpr FixedPoint64 FixedPoint64::PiOver2Inv = FromRaw(2734261102);
// 74961320.58 rounds up to raw 74961321, so 180 times this constant exceeds PI by 76 raw steps.
inline constexpr FixedPoint64 FixedPoint64::Deg2Rad = Div(FromRaw(PI), FixedPoint64(180));
inline constexpr FixedPoint64 FixedPoint64::Rad2Deg = Div(FixedPoint64(180), FromRaw(PI));
// Table steps per radian: an angle from 0 to PI_OVER_2 times this spans the positions 0 to
// LUT_SIZE - 1.
inline constexpr FixedPoint64 FixedPoint64::LutInterval = Div(FixedPoint64(LUT_SIZE - 1), FromRaw(PI_OVER_2));
inline constexpr double FixedPoint64::Precision = 1.0 / 4294967296.0;

}  // namespace Corvane::Math::FixedPoint

// Lets standard hashed containers use the type as a key. It hashes the same raw bits that
// operator== compares, so equal keys hash equally.
template <>
struct std::hash<Corvane::Math::FixedPoint::FixedPoint64> {
    size_t operator()(Corvane::Math::FixedPoint::FixedPoint64 v) const noexcept { return std::hash<int64_t>{}(v._raw); }
};
