/*
 * Checks 64-bit fixed-point numbers, and the quaternions and boxes made of them, against recorded
 * results, pinned digests and hand-picked edge cases. Raw values count units of 1/4294967296, so
 * 1.0 is 4294967296, and the number tests compare exactly where they can. Table rows pass through
 * one dispatcher, while quaternions are compared with the float engine's within a tolerance. The
 * tests share only constants and need no order among themselves.
 */
#include <openssl/sha.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "data/fixedpoint/Bounds.h"
#include "data/fixedpoint/FixedPoint64.h"
#include "data/fixedpoint/FixedPointQuaternion.h"
#include "engine/base/Exceptions.h"
#include "engine/math/Quaternion.h"

namespace {

using Corvane::Math::FixedPoint::Bounds;
using Corvane::Math::FixedPoint::FixedPoint64;
using Corvane::Math::FixedPoint::FixedPointQuaternion;
using Corvane::Math::FixedPoint::FixedPointVector3;
using F = FixedPoint64;

// Takes the stored integer as it is, without scaling: F(3) is three, while Raw(3) is three units
// of 1/4294967296.
F Raw(int64_t r) { return F::FromRaw(r); }

// Mismatches are reported by enumerator number, counted from 0: op 6 is Atan2 and op 16 is Sqrt.
// Inserting an enumerator shifts the numbers after it.
enum class Op { Mul, OverflowMul, Div, Mod, OverflowAdd, OverflowSub, Atan2, Round, Floor, Neg, Abs, Sin, FastSin, Cos, Tan, Acos, Sqrt };

// Operands and expected result are raw integers. Rows are initialized as aggregates, so the member
// order matters. Operations on one operand ignore b.
struct Vector {
    Op op;
    int64_t a, b, result;
};

const Vector kVectors[] = {
#include "data/fixedpoint/FixedPointVectors.inc"
};

int64_t Apply(const Vector& v) {
    const F a = Raw(v.a), b = Raw(v.b);
    // Without a default label a compiler can warn when an enumerator has no case. The return after
    // the switch is reached only by a value outside the enumeration.
    switch (v.op) {
        case Op::Mul: return (a * b).RawValue();
        case Op::OverflowMul: return F::OverflowMul(a, b).RawValue();
        case Op::Div: return (a / b).RawValue();
        case Op::Mod: return (a % b).RawValue();
        case Op::OverflowAdd: return F::OverflowAdd(a, b).RawValue();
        case Op::OverflowSub: return F::OverflowSub(a, b).RawValue();
        case Op::Atan2: return F::Atan2(a, b).RawValue();
        case Op::Round: return F::Round(a).RawValue();
        case Op::Floor: return F::Floor(a).RawValue();
        case Op::Neg: return (-a).RawValue();
        case Op::Abs: return F::Abs(a).RawValue();
        case Op::Sin: return F::Sin(a).RawValue();
        case Op::FastSin: return F::FastSin(a).RawValue();
        case Op::Cos: return F::Cos(a).RawValue();
        case Op::Tan: return F::Tan(a).RawValue();
        case Op::Acos: return F::Acos(a).RawValue();
        case Op::Sqrt: return F::Sqrt(a).RawValue();
    }
    return 0;
}

// Every vector of the big-integer model, raw in and raw out.
TEST(FixedPoint64, MatchesTheBigIntegerModel) {
    int failures = 0;
    for (const Vector& v : kVectors) {
        const int64_t got = Apply(v);
        // Each mismatch raises the counter, but only the first 20 are printed: with 500 mismatches
        // the log shows 20 rows and the check after the loop reports 500.
        if (got != v.result && ++failures <= 20)
            ADD_FAILURE() << "op " << static_cast<int>(v.op) << " a=" << v.a << " b=" << v.b << " want " << v.result
                          << " got " << got;
    }
    EXPECT_EQ(failures, 0);
    // An empty or badly truncated table would pass the loop with few or no comparisons, so its
    // size is checked too.
    EXPECT_GT(sizeof(kVectors) / sizeof(kVectors[0]), 1000u);
}

// Hashes LUT_SIZE entries, 205887 * 8 = 1647096 bytes, into 64 lowercase hex digits. The pointer
// carries no length, so a shorter table would be read past its end.
std::string Sha256(const int64_t* table) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    // little-endian machine: the entries' bytes as they lie
    SHA256(reinterpret_cast<const unsigned char*>(table), sizeof(int64_t) * F::LUT_SIZE, digest);
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (unsigned char c : digest) {
        s.push_back(hex[c >> 4]);
        s.push_back(hex[c & 15]);
    }
    return s;
}

// Pinned digests, checked once against an independent big-float computation (mpmath).
TEST(FixedPoint64, TablesArePinned) {
    EXPECT_EQ(Sha256(F::SinLut), "ee7350891556687e77dd81c581c6b3196ed69fcaa356b3bc383a6c91ac1dc087");
    EXPECT_EQ(Sha256(F::TanLut), "4bd4e8b3a5c861aaf8045e738f806ed343cd352f7eb94138908fde3d7a54961f");
    EXPECT_EQ(Sha256(F::AcosLut), "7cf7b0e98e0f4bac4ec986a633ba1239ff87b4ef82d180497d033df2e1b1f433");
    EXPECT_EQ(F::LUT_SIZE, 205887);
    // The last index is LUT_SIZE - 1 = 205886. The tangent has no finite value at pi/2, so its
    // table ends in MaxValue.
    EXPECT_EQ(F::TanLut[205886], F::MaxValue.RawValue());
    EXPECT_EQ(F::AcosLut[0], 6746518852);
    EXPECT_EQ(F::SinLut[205886], F::ONE);
    EXPECT_EQ(F::SinLut[0], 0);
}

TEST(FixedPoint64, DivisionAndSaturation) {
    EXPECT_EQ((F::One / F::Zero).RawValue(), -4294967296);
    EXPECT_EQ((F::Zero / F::Zero).RawValue(), -4294967296);
    EXPECT_EQ((F::One / F(3)).RawValue(), 1431655765);
    // Quotients round to nearest: 8589934592 / 3 is 2863311530.67 and goes up, while one third,
    // 1431655765.33, goes down.
    EXPECT_EQ((F::Two / F(3)).RawValue(), 2863311531);
    EXPECT_EQ(F::OverflowMul(F::MaxValue, F::Two), F::MaxValue);
    EXPECT_EQ(F::OverflowMul(F::MinValue, F::Two), F::MinValue);
    // MaxValue is 2^63 - 2 in raw form. Doubled it is 2^64 - 4, whose low 64 bits read as -4.
    EXPECT_EQ((F::MaxValue * F::Two).RawValue(), static_cast<int64_t>(0xFFFFFFFFFFFFFFFCu));  // the operator wraps
    EXPECT_EQ(F::OverflowAdd(F::MaxValue, F::One), F::PositiveInfinity);
    // A sum that falls too low saturates to MIN_VALUE, the same bit pattern that counts as NaN, so
    // the two cannot be told apart.
    const F nan = F::OverflowAdd(-F::MaxValue, -F::Two);
    EXPECT_EQ(nan.RawValue(), F::MIN_VALUE);
    EXPECT_TRUE(nan.IsNaN());
    // Plain negation of MIN_VALUE would overflow int64_t, so both negation and Abs have to give
    // MaxValue instead.
    EXPECT_EQ(-F::NaN, F::MaxValue);
    EXPECT_EQ(F::Abs(F::NaN), F::MaxValue);
    EXPECT_EQ(F::OverflowSub(F::MinValue, F::Ten).RawValue(), F::MIN_VALUE);
    // In C++ MIN_VALUE % -1 is undefined on int64_t, although the mathematical remainder is zero,
    // so this pair needs its own handling.
    EXPECT_EQ(F::Mod(F::NaN, Raw(-1)), F::Zero);
}

TEST(FixedPoint64, RoundingAndConversions) {
    // Ties go to the even neighbour: 2.5 falls to 2, 3.5 rises to 4 and -2.5 rises to -2.
    EXPECT_EQ(F::Round(F(2.5)), F(2));
    EXPECT_EQ(F::Round(F(3.5)), F(4));
    EXPECT_EQ(F::Round(F(-2.5)), F(-2));
    EXPECT_EQ(F::Floor(F(-1.25)), F(-2));
    EXPECT_EQ(F::Ceiling(F(1.25)), F(2));
    EXPECT_EQ(F(0.5).RawValue(), int64_t{1} << 31);
    EXPECT_EQ(F(0.5f).RawValue(), int64_t{1} << 31);
    // Infinities become NaN, a floating-point NaN becomes zero, and a finite value that is too
    // large saturates at MAX_VALUE.
    EXPECT_TRUE(F(std::numeric_limits<float>::infinity()).IsNaN());
    EXPECT_TRUE(F(-std::numeric_limits<double>::infinity()).IsNaN());
    EXPECT_EQ(F(std::numeric_limits<double>::quiet_NaN()), F::Zero);
    EXPECT_EQ(F(1e30).RawValue(), F::MAX_VALUE);
    EXPECT_EQ(F(1.5).ToString(), "1.5");
    EXPECT_EQ(F(-7.25).AsInt(), -8);  // toward negative infinity
    EXPECT_EQ(F::Epsilon, F::EN3);
}

// The long double form holds every raw value exactly, so a round trip keeps all 64 bits, and the
// decimal constants convert to the pinned raw values.
TEST(FixedPoint64, DecimalConversionsAreExact) {
    // Covers both ends of the range and both sides of zero. The long pattern needs 57 significant
    // bits, more than the 53 of a double.
    for (int64_t raw : {F::MIN_VALUE, F::MIN_VALUE + 1, int64_t{-1}, int64_t{0}, int64_t{1}, int64_t{0x123456789ABCDEF},
                        F::MAX_VALUE - 1, F::MAX_VALUE})
        EXPECT_EQ(F::FromDecimal(Raw(raw).AsDecimal()).RawValue(), raw) << raw;
    EXPECT_EQ(Raw(1).AsDecimal(), 1.0L / 4294967296.0L);
    EXPECT_EQ(static_cast<long double>(Raw(-6442450944)), -1.5L);

    struct Case {
        long double value;
        int64_t raw;
    };
    const Case cases[] = {
        {0.3183098861837906715377675267L, F::PiInv.RawValue()},
        {0.6366197723675813430755350535L, F::PiOver2Inv.RawValue()},
        {-1.5L, -6442450944},
        {1.0L / 8589934592.0L, 0},    // half of raw 1: truncated
        {-1.0L / 8589934592.0L, 0},   // toward zero, not down
        {-2147483648.0L, F::MIN_VALUE},
    };
    for (const Case& c : cases) EXPECT_EQ(F::FromDecimal(c.value).RawValue(), c.raw) << static_cast<double>(c.value);

    // Scaling by 2^32 turns 2147483648 into 2^63, one more than int64_t holds, while -2147483648
    // above still fits as -2^63. This conversion throws where the constructor from double
    // saturates.
    for (long double bad : {2147483648.0L, -2147483648.5L, std::numeric_limits<long double>::quiet_NaN(),
                            std::numeric_limits<long double>::infinity()})
        EXPECT_THROW(F::FromDecimal(bad), engine::OverflowException) << static_cast<double>(bad);
}

TEST(FixedPoint64, RootsAndTrigonometry) {
    EXPECT_EQ(F::Sqrt(F(4)), F(2));
    // Caught by hand because the message is checked as well as the type. FAIL ends the test if
    // Sqrt returns normally.
    try {
        F::Sqrt(F(-1));
        FAIL() << "no exception";
    } catch (const engine::ArgumentOutOfRangeException& e) {
        EXPECT_NE(std::string(e.what()).find("Negative value passed to Sqrt"), std::string::npos);
    }
    EXPECT_EQ(F::Sin(F::PiOver2).RawValue(), F::SinLut[205886]);
    EXPECT_EQ(F::Sin(F::PiOver2), F::One);
    EXPECT_EQ(F::Sin(F::Zero), F::Zero);
    EXPECT_EQ(F::Cos(F::Zero), F::Sin(F::PiOver2));
    EXPECT_EQ(F::Acos(F::One), F::Zero);
    EXPECT_EQ(F::Acos(-F::One), F::Pi);
    EXPECT_EQ(F::Acos(F::Two), F::Zero);
    EXPECT_EQ(F::Acos(F::Zero), F::PiOver2);
    EXPECT_NEAR(F::Atan2(F::One, F::One).AsDouble(), std::atan2(1.0, 1.0), 1e-2);
    EXPECT_NEAR(F::Tan(F(0.5)).AsDouble(), std::tan(0.5), 1e-4);
    EXPECT_NEAR(F::Acos(F(0.3)).AsDouble(), std::acos(0.3), 1e-4);
}

// ---- quaternion, matrix, bounds ----

FixedPointVector3 V(double x, double y, double z) { return {F(x), F(y), F(z)}; }

// Compares component by component after bringing b to the sign of a. One factor serves all four
// components, since flipping them separately would let different rotations pass as equal.
void ExpectNear(const engine::Quaternion& a, const engine::Quaternion& b, float tol) {
    // q and -q are the same rotation
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    const float s = dot < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(a.x, s * b.x, tol);
    EXPECT_NEAR(a.y, s * b.y, tol);
    EXPECT_NEAR(a.z, s * b.z, tol);
    EXPECT_NEAR(a.w, s * b.w, tol);
}

TEST(FixedPointQuaternion, RotationsAgreeWithTheEngine) {
    const FixedPointVector3 v = V(1.5, -2, 3);
    EXPECT_EQ(FixedPointQuaternion::identity * v, v);
    const FixedPointQuaternion q = FixedPointQuaternion::Euler(F(30), F(45), F(60));
    EXPECT_NEAR(FixedPointQuaternion::Angle(q, q).AsDouble(), 0.0, 0.1);
    const FixedPointQuaternion halfTurn = FixedPointQuaternion::AngleAxis(F(180), FixedPointVector3::up);
    EXPECT_NEAR(FixedPointQuaternion::Angle(FixedPointQuaternion::identity, halfTurn).AsDouble(), 180.0, 0.1);
    const FixedPointVector3 e = FixedPointQuaternion::identity.eulerAngles();
    EXPECT_EQ(e, FixedPointVector3::zero);

    struct Case {
        float x, y, z;
    };
    for (const Case c : {Case{30, 45, 60}, Case{-10, 170, 5}, Case{80, -30, 0}, Case{0, 0, 90}}) {
        // The trace names a case by its x alone, so x has to differ between cases to identify a
        // failure.
        SCOPED_TRACE(c.x);
        ExpectNear(FixedPointQuaternion::Euler(F(c.x), F(c.y), F(c.z)).ToQuaternion(),
                   engine::Quaternion::Euler(c.x, c.y, c.z), 1e-4f);
    }
    for (const engine::Vector3 f : {engine::Vector3(0, 0, 1), engine::Vector3(1, 0, 1), engine::Vector3(-2, 1, 0.5f),
                                    engine::Vector3(0.3f, -0.2f, -1)}) {
        SCOPED_TRACE(f.x);
        ExpectNear(FixedPointQuaternion::LookRotation(V(f.x, f.y, f.z)).ToQuaternion(),
                   engine::Quaternion::LookRotation(f), 1e-4f);
    }
}

TEST(FixedPointQuaternion, RotateTowardsAndSlerp) {
    const FixedPointQuaternion from = FixedPointQuaternion::identity;
    const FixedPointQuaternion to = FixedPointQuaternion::AngleAxis(F(90), FixedPointVector3::up);
    // The 720 degree limit exceeds the 90 degrees to cover, so the target itself must come back,
    // not a value near it.
    EXPECT_EQ(FixedPointQuaternion::RotateTowards(from, to, F(720)), to);
    const FixedPointQuaternion flipped = to * F(-1);
    EXPECT_EQ(FixedPointQuaternion::RotateTowards(from, flipped, F(720)), to);  // sign flipped back
    const FixedPointQuaternion half = FixedPointQuaternion::RotateTowards(from, to, F(45));
    EXPECT_NEAR(FixedPointQuaternion::Angle(from, half).AsDouble(), 45.0, 0.2);
    EXPECT_EQ(FixedPointQuaternion::Slerp(to, to, F::Half), to);  // equal rotations
    const FixedPointQuaternion mid = FixedPointQuaternion::Slerp(from, to, F::Half);
    EXPECT_NEAR(FixedPointQuaternion::Angle(from, mid).AsDouble(), 45.0, 0.2);
    EXPECT_EQ(FixedPointQuaternion::identity.ToString(), "(0.0, 0.0, 0.0, 1.0)");
}

TEST(Bounds, BoxOfPointsContainsAndClamps) {
    const auto single = Bounds::GetInstance(std::vector<FixedPointVector3>{V(2, 3, 4)});
    EXPECT_EQ(single->min(), V(2, 3, 4));
    EXPECT_EQ(single->max(), V(2, 3, 4));
    const auto empty = Bounds::GetInstance(std::vector<FixedPointVector3>{});
    EXPECT_EQ(empty->min(), FixedPointVector3::zero);
    EXPECT_EQ(empty->max(), FixedPointVector3::zero);
    const auto box = Bounds::GetInstance(std::vector<FixedPointVector3>{V(1, 5, -2), V(-3, 2, 4), V(0, 0, 0)});
    // Each axis is taken separately: the smallest x is -3, y 0 and z -2, so a corner need not be
    // one of the points.
    EXPECT_EQ(box->min(), V(-3, 0, -2));
    EXPECT_EQ(box->max(), V(1, 5, 4));
    EXPECT_TRUE(box->Countain(V(1, 2.5, 0)));   // on a face
    EXPECT_TRUE(box->Countain(V(-3, 0, -2)));   // a corner
    EXPECT_FALSE(box->Countain(V(1.01, 0, 0)));
    // Clamped per axis: x comes down from 10 to 1, y comes up from -10 to 0, and z is already
    // inside.
    EXPECT_EQ(box->GetClosest(V(10, -10, 1)), V(1, 0, 1));
    EXPECT_EQ(box->GetClosest(V(0.5, 1, 1)), V(0.5, 1, 1));
}

}  // namespace
