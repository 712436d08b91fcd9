/*
 * Implements element access, point and vector transforms, composition, inversion and printing for
 * the 4x4 matrix. Indexed access goes through CheckedIndex, which validates the position, and
 * kMembers, which maps the flat column-major index to a named field. The determinant and Inverse
 * share Cofactors, which does its arithmetic in double. Translate, Rotate and Scale are TRS with
 * neutral values for the other two parts.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/base/Exceptions.h"

namespace engine {
namespace {

using Member = float Matrix4x4::*;
// Column-major order.
constexpr Member kMembers[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30,
    &Matrix4x4::m01, &Matrix4x4::m11, &Matrix4x4::m21, &Matrix4x4::m31,
    &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33,
};

// Row and column are tested separately because a bad pair can still give a valid flat index: (5,
// 0) would become 5, which is m11. A valid pair such as (2, 3) gives 2 + 3 * 4 = 14, the place of
// m23.
int CheckedIndex(int row, int column) {
    if (row < 0 || row > 3 || column < 0 || column > 3) throw IndexOutOfRangeException("Invalid matrix index!");
    return row + column * 4;
}

int CheckedIndex(int index) {
    if (index < 0 || index > 15) throw IndexOutOfRangeException("Invalid matrix index!");
    return index;
}

// Cofactor pieces of the 4x4 inverse: 2x2 determinants of rows 0-1 (s) and rows 2-3 (c).
struct Cofactors {
    // A copy of the elements in double, indexed [row][column]; Inverse multiplies these with the
    // 2x2 determinants below.
    double a[4][4];
    // Equal numbers use the same pair of columns: 0 is columns 0 and 1, 1 is 0 and 2, 2 is 0 and
    // 3, 3 is 1 and 2, 4 is 1 and 3, 5 is 2 and 3.
    double s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5;
    double det;

    explicit Cofactors(const Matrix4x4& m) {
        // Elements are widened before multiplying, so the product of two floats is exact and
        // cancellation in the differences costs less precision.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) a[r][c] = m(r, c);
        s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
        s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
        s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
        s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
        s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
        s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
        c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
        c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
        c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
        c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
        c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
        c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
        // Expansion along the top two rows: each s meets the c of the two columns it leaves out,
        // so the numbers in a term add up to 5. For the identity only s0 * c5 = 1 remains.
        det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    }
};

}  // namespace

// Each vector fills a column, not a row; c3 lands where TRS keeps the translation.
Matrix4x4::Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
    : m00(c0.x), m10(c0.y), m20(c0.z), m30(c0.w),
      m01(c1.x), m11(c1.y), m21(c1.z), m31(c1.w),
      m02(c2.x), m12(c2.y), m22(c2.z), m32(c2.w),
      m03(c3.x), m13(c3.y), m23(c3.z), m33(c3.w) {}

float Matrix4x4::operator()(int row, int column) const { return this->*kMembers[CheckedIndex(row, column)]; }
// Returns a reference to the field itself, which is how SetColumn, SetRow and the loops below
// write elements.
float& Matrix4x4::operator()(int row, int column) { return this->*kMembers[CheckedIndex(row, column)]; }
float Matrix4x4::operator[](int index) const { return this->*kMembers[CheckedIndex(index)]; }
float& Matrix4x4::operator[](int index) { return this->*kMembers[CheckedIndex(index)]; }

Vector4 Matrix4x4::GetColumn(int i) const { return {(*this)(0, i), (*this)(1, i), (*this)(2, i), (*this)(3, i)}; }
Vector4 Matrix4x4::GetRow(int i) const { return {(*this)(i, 0), (*this)(i, 1), (*this)(i, 2), (*this)(i, 3)}; }

// A bad index throws on the first assignment, before any element has changed.
void Matrix4x4::SetColumn(int i, const Vector4& v) {
    (*this)(0, i) = v.x;
    (*this)(1, i) = v.y;
    (*this)(2, i) = v.z;
    (*this)(3, i) = v.w;
}

void Matrix4x4::SetRow(int i, const Vector4& v) {
    (*this)(i, 0) = v.x;
    (*this)(i, 1) = v.y;
    (*this)(i, 2) = v.z;
    (*this)(i, 3) = v.w;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector3 r{m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
              m20 * p.x + m21 * p.y + m22 * p.z + m23};
    // For an affine matrix the bottom row is 0, 0, 0, 1, so w is 1 and the result equals that of
    // MultiplyPoint3x4.
    float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
    return r / w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z, m20 * v.x + m21 * v.y + m22 * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t(c, r) = (*this)(r, c);
    return t;
}

float Matrix4x4::determinant() const { return static_cast<float>(Cofactors(*this).det); }

// Compares exactly, element by element, so a rounding residue of 1e-7 left by a multiplication
// already makes this false.
bool Matrix4x4::isIdentity() const {
    for (int i = 0; i < 16; ++i)
        if ((*this)[i] != identity[i]) return false;
    return true;
}

// Builds T * R * S: a point is scaled first, then rotated, then moved. The quaternion must have
// unit length, as it is not normalized here.
Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& q, const Vector3& s) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 m;
    // Scale multiplies whole columns of the rotation. For a quarter turn about z, zz and wz are
    // both 1, so column 0 becomes (0, s.x, 0): the x axis turns into y, stretched by s.x.
    m.m00 = (1.0f - (yy + zz)) * s.x;
    m.m10 = (xy + wz) * s.x;
    m.m20 = (xz - wy) * s.x;
    m.m01 = (xy - wz) * s.y;
    m.m11 = (1.0f - (xx + zz)) * s.y;
    m.m21 = (yz + wx) * s.y;
    m.m02 = (xz + wy) * s.z;
    m.m12 = (yz - wx) * s.z;
    m.m22 = (1.0f - (xx + yy)) * s.z;
    m.m03 = pos.x;
    m.m13 = pos.y;
    m.m23 = pos.z;
    // The other bottom-row elements keep the 0 of the default constructor; this 1 makes the matrix
    // affine.
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) { return TRS(v, Quaternion::identity, Vector3::one); }
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) { return TRS(Vector3::zero, q, Vector3::one); }
Matrix4x4 Matrix4x4::Scale(const Vector3& v) { return TRS(Vector3::zero, Quaternion::identity, v); }

Matrix4x4 Matrix4x4::Inverse(const Matrix4x4& m) {
    Cofactors k(m);
    // Only an exact zero counts as singular, so a nearly singular matrix is still inverted, with
    // large elements. A NaN or infinite determinant also yields the zero matrix.
    if (k.det == 0.0 || !std::isfinite(k.det)) return zero;
    const auto& a = k.a;
    // The transposed cofactor matrix: inv[row][c] belongs to a[c][row], so swapping the indices
    // would give the transposed inverse. Columns 0 and 1 use the c determinants, columns 2 and 3
    // the s ones. For Scale(2, 4, 5), inv[0][0] is 4 * 5 = 20 and the determinant is 40, giving
    // 0.5.
    double inv[4][4] = {
        {a[1][1] * k.c5 - a[1][2] * k.c4 + a[1][3] * k.c3, -a[0][1] * k.c5 + a[0][2] * k.c4 - a[0][3] * k.c3,
         a[3][1] * k.s5 - a[3][2] * k.s4 + a[3][3] * k.s3, -a[2][1] * k.s5 + a[2][2] * k.s4 - a[2][3] * k.s3},
        {-a[1][0] * k.c5 + a[1][2] * k.c2 - a[1][3] * k.c1, a[0][0] * k.c5 - a[0][2] * k.c2 + a[0][3] * k.c1,
         -a[3][0] * k.s5 + a[3][2] * k.s2 - a[3][3] * k.s1, a[2][0] * k.s5 - a[2][2] * k.s2 + a[2][3] * k.s1},
        {a[1][0] * k.c4 - a[1][1] * k.c2 + a[1][3] * k.c0, -a[0][0] * k.c4 + a[0][1] * k.c2 - a[0][3] * k.c0,
         a[3][0] * k.s4 - a[3][1] * k.s2 + a[3][3] * k.s0, -a[2][0] * k.s4 + a[2][1] * k.s2 - a[2][3] * k.s0},
        {-a[1][0] * k.c3 + a[1][1] * k.c1 - a[1][2] * k.c0, a[0][0] * k.c3 - a[0][1] * k.c1 + a[0][2] * k.c0,
         -a[3][0] * k.s3 + a[3][1] * k.s1 - a[3][2] * k.s0, a[2][0] * k.s3 - a[2][1] * k.s1 + a[2][2] * k.s0},
    };
    Matrix4x4 r;
    double invDet = 1.0 / k.det;
    // The division by the determinant is done in double, and each element is narrowed to float
    // once, at the end.
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r(row, c) = static_cast<float>(inv[row][c] * invDet);
    return r;
}

// The product applies b first and then a. The result is built in a separate matrix, so assigning
// it back to an operand, as in m = m * n, works.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c)
            r(row, c) = a(row, 0) * b(0, c) + a(row, 1) * b(1, c) + a(row, 2) * b(2, c) + a(row, 3) * b(3, c);
    return r;
}

// Keeps w as computed, whereas MultiplyPoint divides by it.
Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
    return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w, m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
            m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w, m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 4; ++i)
        if (a.GetColumn(i) != b.GetColumn(i)) return false;
    return true;
}

std::string Matrix4x4::ToString() const {
    std::string out;
    char buf[96];
    for (int r = 0; r < 4; ++r) {
        // The format ends the last row with a newline too.
        std::snprintf(buf, sizeof buf, "%.5f\t%.5f\t%.5f\t%.5f\n", static_cast<double>((*this)(r, 0)),
                      static_cast<double>((*this)(r, 1)), static_cast<double>((*this)(r, 2)),
                      static_cast<double>((*this)(r, 3)));
        out += buf;
    }
    return out;
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& m) { return os << m.ToString(); }

}  // namespace engine
