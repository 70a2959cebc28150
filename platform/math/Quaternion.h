#pragma once
// A rotation as a unit quaternion (x, y, z, w). Euler angles are in degrees and
// apply Z first, then X, then Y: euler(x, y, z) == angleAxis(y, up) *
// angleAxis(x, right) * angleAxis(z, forward). Positive angles turn clockwise
// when looking along the axis (left-handed), so euler(0, 90, 0) * forward == right.

#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/math/Vector3.h"

namespace bc {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;  // a default quaternion is the identity, never the zero quaternion

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    static Quaternion euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion euler(const Vector3& degrees) {
        return euler(degrees.x, degrees.y, degrees.z);
    }
    // The Euler angles of this rotation, each in [0, 360). x is read back in
    // [0, 90] or [270, 360); at x = +-90 (gimbal lock) z reads 0 and y carries the turn.
    Vector3 eulerAngles() const;

    // A turn of `degrees` about `axis` (any length); identity for a zero axis.
    static Quaternion angleAxis(float degrees, const Vector3& axis);
    // The turn in degrees [0, 360) and its unit axis; the axis is right() for identity.
    void toAngleAxis(float& degrees, Vector3& axis) const;

    // The rotation whose forward is `forward` and whose up leans toward `upwards`.
    // A zero forward logs a warning and gives identity; an up parallel to forward
    // gives the shortest turn from +Z to forward.
    static Quaternion lookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up());
    // The shortest turn taking direction `from` to direction `to`.
    static Quaternion fromToRotation(const Vector3& from, const Vector3& to);

    // Spherical interpolation along the shortest path; t clamped to [0, 1].
    static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion slerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shortest path; t clamped to [0, 1].
    static Quaternion lerp(const Quaternion& a, const Quaternion& b, float t);
    // Turns from `from` toward `to` by at most maxDegrees (a negative value turns away).
    static Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

    static constexpr float dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The angle in degrees [0, 180] between two rotations.
    static float angle(const Quaternion& a, const Quaternion& b);

    // The opposite rotation; identity for the zero quaternion.
    Quaternion inverse() const;
    // Unit length; identity for a quaternion too short to normalise.
    Quaternion normalized() const;
};

// Composition: (a * b) * v == a * (b * v), so b applies first.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by q (q is taken to be unit length).
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

// Equal when the components agree to within about 1e-6 in the dot product. q and -q
// (the same rotation) compare unequal; use Quaternion::angle to compare rotations.
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return Quaternion::dot(a, b) > 1.0f - 1e-6f;
}
// The same rotation within `toleranceDegrees`, whichever sign each quaternion has.
inline bool approximately(const Quaternion& a, const Quaternion& b,
                          float toleranceDegrees = 1e-3f) {
    return Quaternion::angle(a, b) <= toleranceDegrees;
}

}  // namespace bc
