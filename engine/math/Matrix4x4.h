#pragma once
// 4x4 float matrix for column vectors (p' = M * p), stored column-major; mRC is row R, column C.
#include <iosfwd>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    float m00 = 0, m10 = 0, m20 = 0, m30 = 0;
    float m01 = 0, m11 = 0, m21 = 0, m31 = 0;
    float m02 = 0, m12 = 0, m22 = 0, m32 = 0;
    float m03 = 0, m13 = 0, m23 = 0, m33 = 0;

    constexpr Matrix4x4() = default;
    Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2, const Vector4& column3);

    // Element by row and column (0..3); throws IndexOutOfRangeException outside.
    float operator()(int row, int column) const;
    float& operator()(int row, int column);
    // Element by column-major index 0..15.
    float operator[](int index) const;
    float& operator[](int index);

    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, const Vector4& column);
    void SetRow(int index, const Vector4& row);

    // Full projective transform: divides by w.
    Vector3 MultiplyPoint(const Vector3& point) const;
    // Affine transform (rotation, scale, translation); ignores the bottom row.
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // Direction: rotation and scale, no translation.
    Vector3 MultiplyVector(const Vector3& vector) const;

    // The zero matrix when the matrix is singular.
    Matrix4x4 inverse() const { return Inverse(*this); }
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const;
    // Translation part (column 3).
    Vector3 GetPosition() const { return {m03, m13, m23}; }
    void SetTRS(const Vector3& pos, const Quaternion& q, const Vector3& s) { *this = TRS(pos, q, s); }

    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& q, const Vector3& s);
    static Matrix4x4 Translate(const Vector3& v);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& v);
    static Matrix4x4 Inverse(const Matrix4x4& m);

    std::string ToString() const;

    static const Matrix4x4 zero, identity;
};

inline constexpr Matrix4x4 Matrix4x4::zero{};
inline constexpr Matrix4x4 Matrix4x4::identity = [] {
    Matrix4x4 m;
    m.m00 = m.m11 = m.m22 = m.m33 = 1.0f;
    return m;
}();

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& m, const Vector4& v);
// Column by column with Vector4 equality.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
std::ostream& operator<<(std::ostream& os, const Matrix4x4& m);

}  // namespace engine
