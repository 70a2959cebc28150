/*
 * Builds placement, projection and view matrices, and inverts, transposes and applies them.
 * Placements all go through TRS, which turns a quaternion into matrix columns; the view matrix
 * combines such a rotation with a translation and a Z flip. The determinant and the inverse share
 * one set of 2x2 minors, so both agree on when a matrix is singular. Every result is a new value
 * and no state is kept between calls.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

namespace bc {

Matrix4x4 Matrix4x4::rotate(const Quaternion& q) {
    return TRS(Vector3::zero(), q, Vector3::one());
}

// Nothing here normalises `rot`; at any length but 1 the rotated axes come out distorted.
Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& s) {
    // The columns are the rotated, scaled axes; the last one is the position.
    Vector3 x = rot * Vector3(s.x, 0, 0);
    Vector3 y = rot * Vector3(0, s.y, 0);
    Vector3 z = rot * Vector3(0, 0, s.z);
    return {{x.x, x.y, x.z, 0}, {y.x, y.y, y.z, 0}, {z.x, z.y, z.z, 0}, {pos.x, pos.y, pos.z, 1}};
}

Matrix4x4 Matrix4x4::perspective(float fovYDegrees, float aspect, float near, float far) {
    float f = 1.0f / std::tan(deg2rad(fovYDegrees) * 0.5f);
    float depth = near - far;
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    r(2, 2) = (far + near) / depth;
    // With near 1 and far 3 the z row is (-2, -3): z = -1 gives -1 over w 1, and z = -3 gives 3
    // over w 3, which is +1.
    r(2, 3) = 2.0f * far * near / depth;
    // Puts -z into w, so the later divide by w shrinks distant points.
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::ortho(float left, float right, float bottom, float top, float near,
                           float far) {
    // Starting from identity keeps w at 1, so depth does not change size.
    Matrix4x4 r = identity();
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (far - near);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(far + near) / (far - near);
    return r;
}

Matrix4x4 Matrix4x4::lookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::lookRotation(to - from, up), Vector3::one());
}

Matrix4x4 Matrix4x4::worldToCamera(const Vector3& position, const Quaternion& rotation) {
    // Undo the camera's placement (the inverse of a rotation and translation is
    // cheap and exact), then flip Z.
    Quaternion back = rotation.normalized().inverse();
    // The translation must apply first, so that the turn is about the camera and not the world
    // origin.
    Matrix4x4 r = Matrix4x4::rotate(back) * translate(-position);
    return scale(Vector3(1, 1, -1)) * r;
}

namespace {

// The 2x2 minors of the top two rows (s) and of the bottom two rows (c), which
// the determinant and the adjugate are both built from.
struct Minors {
    // Both sets run over the column pairs 01, 02, 03, 12, 13, 23. The determinant pairs each s
    // with the c of the other two columns, such as s0 with c5.
    float s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5;
    explicit Minors(const float* a)
        : s0(a[0] * a[5] - a[4] * a[1]),
          s1(a[0] * a[9] - a[8] * a[1]),
          s2(a[0] * a[13] - a[12] * a[1]),
          s3(a[4] * a[9] - a[8] * a[5]),
          s4(a[4] * a[13] - a[12] * a[5]),
          s5(a[8] * a[13] - a[12] * a[9]),
          c0(a[2] * a[7] - a[6] * a[3]),
          c1(a[2] * a[11] - a[10] * a[3]),
          c2(a[2] * a[15] - a[14] * a[3]),
          c3(a[6] * a[11] - a[10] * a[7]),
          c4(a[6] * a[15] - a[14] * a[7]),
          c5(a[10] * a[15] - a[14] * a[11]) {}
    float determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

}  // namespace

float Matrix4x4::determinant() const {
    return Minors(m).determinant();
}

Matrix4x4 Matrix4x4::inverse() const {
    // Adjugate over determinant. m[c * 4 + r] is entry (r, c); the result is
    // written the same way.
    const float* a = m;
    const Minors n(a);
    const float s0 = n.s0, s1 = n.s1, s2 = n.s2, s3 = n.s3, s4 = n.s4, s5 = n.s5;
    const float c0 = n.c0, c1 = n.c1, c2 = n.c2, c3 = n.c3, c4 = n.c4, c5 = n.c5;
    float det = n.determinant();
    // Only an exact zero, an overflow or NaN is caught; a nearly singular matrix still yields very
    // large entries.
    if (det == 0.0f || !std::isfinite(det)) return zero();
    float k = 1.0f / det;

    Matrix4x4 r;
    float* b = r.m;
    // Row r of the result leaves out source column r. For a scale of 2, det is 8 and this entry is
    // 2 * 2 / 8 = 0.5.
    b[0] = (a[5] * c5 - a[9] * c4 + a[13] * c3) * k;
    b[4] = (-a[4] * c5 + a[8] * c4 - a[12] * c3) * k;
    b[8] = (a[7] * s5 - a[11] * s4 + a[15] * s3) * k;
    b[12] = (-a[6] * s5 + a[10] * s4 - a[14] * s3) * k;

    b[1] = (-a[1] * c5 + a[9] * c2 - a[13] * c1) * k;
    b[5] = (a[0] * c5 - a[8] * c2 + a[12] * c1) * k;
    b[9] = (-a[3] * s5 + a[11] * s2 - a[15] * s1) * k;
    b[13] = (a[2] * s5 - a[10] * s2 + a[14] * s1) * k;

    b[2] = (a[1] * c4 - a[5] * c2 + a[13] * c0) * k;
    b[6] = (-a[0] * c4 + a[4] * c2 - a[12] * c0) * k;
    b[10] = (a[3] * s4 - a[7] * s2 + a[15] * s0) * k;
    b[14] = (-a[2] * s4 + a[6] * s2 - a[14] * s0) * k;

    b[3] = (-a[1] * c3 + a[5] * c1 - a[9] * c0) * k;
    b[7] = (a[0] * c3 - a[4] * c1 + a[8] * c0) * k;
    b[11] = (-a[3] * s3 + a[7] * s1 - a[11] * s0) * k;
    b[15] = (a[2] * s3 - a[6] * s1 + a[10] * s0) * k;
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) r(col, row) = (*this)(row, col);
    }
    return r;
}

Vector3 Matrix4x4::multiplyPoint(const Vector3& p) const {
    Vector4 v = *this * Vector4(p.x, p.y, p.z, 1.0f);
    // Under perspective(), a point behind the camera has negative w, so its x and y come out
    // mirrored.
    float k = 1.0f / v.w;
    return {v.x * k, v.y * k, v.z * k};
}

bool approximately(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
    for (int i = 0; i < 16; ++i) {
        // The tolerance is absolute: near 1000, neighbouring floats are about 6e-5 apart, so the
        // default demands equality.
        if (std::fabs(a.m[i] - b.m[i]) > tolerance) return false;
    }
    return true;
}

}  // namespace bc
