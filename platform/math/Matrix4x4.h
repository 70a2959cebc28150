#pragma once
// A 4x4 matrix stored column-major (m[col * 4 + row]), read as mat(row, col).
// Points are columns multiplied on the right: (a * b) * p == a * (b * p).
// Projections follow the GL clip space (z in [-1, 1]) with the camera looking
// down -Z in view space; worldToCamera() supplies that view matrix.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace bc {

struct Matrix4x4 {
    float m[16] = {};  // zero by default, like zero()

    constexpr Matrix4x4() = default;
    // From four columns.
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w,
            c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity() {
        return {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    }
    static constexpr Matrix4x4 translate(const Vector3& t) {
        return {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {t.x, t.y, t.z, 1}};
    }
    static constexpr Matrix4x4 scale(const Vector3& s) {
        return {{s.x, 0, 0, 0}, {0, s.y, 0, 0}, {0, 0, s.z, 0}, {0, 0, 0, 1}};
    }
    static Matrix4x4 rotate(const Quaternion& q);
    // translate(pos) * rotate(rot) * scale(s): scale first, then rotation, then translation.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& s);

    // Perspective projection: vertical field of view in degrees, width / height.
    // A view-space point at z = -near maps to clip z / w = -1, at z = -far to +1.
    static Matrix4x4 perspective(float fovYDegrees, float aspect, float near, float far);
    // Orthographic projection of the view-space box; z = -near maps to -1, z = -far to +1.
    static Matrix4x4 ortho(float left, float right, float bottom, float top, float near, float far);
    // The object-to-world matrix of something at `from` whose forward faces `to`.
    static Matrix4x4 lookAt(const Vector3& from, const Vector3& to,
                            const Vector3& up = Vector3::up());
    // The view matrix of a camera at `position` turned by `rotation`: world to
    // camera space, with Z flipped so the camera's forward becomes -Z.
    static Matrix4x4 worldToCamera(const Vector3& position, const Quaternion& rotation);

    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr Vector4 column(int i) const {
        return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]};
    }
    constexpr Vector4 row(int i) const { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }
    constexpr void setColumn(int i, const Vector4& c) {
        m[i * 4] = c.x, m[i * 4 + 1] = c.y, m[i * 4 + 2] = c.z, m[i * 4 + 3] = c.w;
    }
    constexpr void setRow(int i, const Vector4& r) {
        m[i] = r.x, m[4 + i] = r.y, m[8 + i] = r.z, m[12 + i] = r.w;
    }

    float determinant() const;
    // The general inverse; the zero matrix when this one is singular (check
    // determinant() when that can happen, e.g. a zero scale).
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;

    // The full product with (p, 1), divided by the resulting w (a w of 0 gives infinities).
    Vector3 multiplyPoint(const Vector3& p) const;
    // The affine product with (p, 1): the bottom row is taken as (0, 0, 0, 1).
    constexpr Vector3 multiplyPoint3x4(const Vector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // The product with (v, 0): rotation and scale, no translation.
    constexpr Vector3 multiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
};

constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            r(row, col) = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) +
                          a(row, 3) * b(3, col);
        }
    }
    return r;
}

constexpr Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

// Equal when every column is equal as a Vector4 (within 1e-5).
constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 4; ++i) {
        if (!(a.column(i) == b.column(i))) return false;
    }
    return true;
}
// Each entry within `tolerance`.
bool approximately(const Matrix4x4& a, const Matrix4x4& b, float tolerance = kEpsilon);

}  // namespace bc
