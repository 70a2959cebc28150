#include "platform/math/Quaternion.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace bc {

namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr double kDegToRadD = kPiD / 180.0;
constexpr double kRadToDegD = 180.0 / kPiD;

// Degrees into [0, 360) in single precision; a value that rounds up to 360 reads 0.
float wrap360(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    float f = static_cast<float>(r);
    return (f >= 360.0f || f == 0.0f) ? 0.0f : f;
}

// The quaternion of the rotation matrix whose columns are the unit, orthogonal
// axes r, u, f (Shepperd's method: divide by the largest of the four terms).
Quaternion fromAxes(const Vector3& r, const Vector3& u, const Vector3& f) {
    const double m00 = r.x, m10 = r.y, m20 = r.z;
    const double m01 = u.x, m11 = u.y, m21 = u.z;
    const double m02 = f.x, m12 = f.y, m22 = f.z;
    double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    if (trace > 0.0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s, qx = (m21 - m12) / s, qy = (m02 - m20) / s, qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s, qx = 0.25 * s, qy = (m01 + m10) / s, qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s, qx = (m01 + m10) / s, qy = 0.25 * s, qz = (m12 + m21) / s;
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s, qx = (m02 + m20) / s, qy = (m12 + m21) / s, qz = 0.25 * s;
    }
    return Quaternion(static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
                      static_cast<float>(qw))
        .normalized();
}

}  // namespace

Quaternion Quaternion::euler(float xDegrees, float yDegrees, float zDegrees) {
    // Half angles in double so that exact inputs (90, 180) give the closest floats.
    double hx = xDegrees * kDegToRadD * 0.5, hy = yDegrees * kDegToRadD * 0.5,
           hz = zDegrees * kDegToRadD * 0.5;
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    // qy * qx * qz written out.
    double qx = cy * sx * cz + sy * cx * sz;
    double qy = sy * cx * cz - cy * sx * sz;
    double qz = cy * cx * sz - sy * sx * cz;
    double qw = cy * cx * cz + sy * sx * sz;
    return {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
            static_cast<float>(qw)};
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion n = normalized();
    const double x = n.x, y = n.y, z = n.z, w = n.w;
    // Entries of the rotation matrix Ry * Rx * Rz that the angles are read from.
    double m00 = 1.0 - 2.0 * (y * y + z * z);
    double m01 = 2.0 * (x * y - w * z);
    double m02 = 2.0 * (x * z + w * y);
    double m10 = 2.0 * (x * y + w * z);
    double m11 = 1.0 - 2.0 * (x * x + z * z);
    double m12 = 2.0 * (y * z - w * x);

    // Pitch from entries that stay well-conditioned at every angle.
    double sinX = -m12;
    double cosX = std::hypot(m10, m11);
    double ax = std::atan2(sinX, cosX);
    // Roll; near the poles it is poorly determined, so below this the pitch reads
    // exactly +-90 and roll 0 (gimbal lock), and yaw carries the whole turn.
    constexpr double kGimbal = 5e-6;
    double az = 0.0;
    if (cosX > kGimbal) {
        az = std::atan2(m10, m11);
    } else {
        ax = sinX > 0.0 ? 0.5 * kPiD : -0.5 * kPiD;
    }
    // Yaw is fitted to what pitch and roll leave over (the first row of
    // R * Rz^-1 * Rx^-1, a pure yaw), so any error in roll near the poles is
    // absorbed here instead of showing up as a wrong rotation.
    double sz = std::sin(az), cz = std::cos(az);
    double sx = std::sin(ax), cx = std::cos(ax);
    double a0 = m00 * cz - m01 * sz;
    double a1 = m00 * sz + m01 * cz;
    double a2 = m02;
    double ay = std::atan2(a1 * sx + a2 * cx, a0);
    return {wrap360(ax * kRadToDegD), wrap360(ay * kRadToDegD), wrap360(az * kRadToDegD)};
}

Quaternion Quaternion::angleAxis(float degrees, const Vector3& axis) {
    Vector3 a = axis.normalized();
    if (a.sqrMagnitude() == 0.0f) return identity();
    double h = degrees * kDegToRadD * 0.5;
    float s = static_cast<float>(std::sin(h));
    return {a.x * s, a.y * s, a.z * s, static_cast<float>(std::cos(h))};
}

void Quaternion::toAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion n = normalized();
    Vector3 v(n.x, n.y, n.z);
    float s = v.magnitude();
    degrees = static_cast<float>(2.0 * std::atan2(s, n.w) * kRadToDegD);
    axis = s > 1e-7f ? v / s : Vector3::right();
}

Quaternion Quaternion::lookRotation(const Vector3& forward, const Vector3& upwards) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) {
        logWarning("Look rotation viewing vector is zero");
        return identity();
    }
    Vector3 r = Vector3::cross(upwards.normalized(), f);
    if (r.sqrMagnitude() < 1e-10f) return fromToRotation(Vector3::forward(), f);
    r = r.normalized();
    Vector3 u = Vector3::cross(f, r);
    return fromAxes(r, u, f);
}

Quaternion Quaternion::fromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    float d = Vector3::dot(a, b);
    if (d < -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        Vector3 axis = Vector3::cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), a);
        axis = axis.normalized();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // Half-way quaternion: (a x b, 1 + a.b) normalised is the turn of twice its angle.
    Vector3 c = Vector3::cross(a, b);
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& b, float t) {
    return slerpUnclamped(a, b, clamp01(t));
}

Quaternion Quaternion::slerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = b;
    float d = dot(a, b);
    if (d < 0.0f) {  // q and -q are the same rotation; take the shorter way round
        end = Quaternion(-b.x, -b.y, -b.z, -b.w);
        d = -d;
    }
    float wa, wb;
    if (d > 0.9995f) {  // nearly parallel: sin(theta) is too small to divide by
        wa = 1.0f - t;
        wb = t;
    } else {
        float theta = std::acos(d);
        float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Quaternion(wa * a.x + wb * end.x, wa * a.y + wb * end.y, wa * a.z + wb * end.z,
                      wa * a.w + wb * end.w)
        .normalized();
}

Quaternion Quaternion::lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = clamp01(t);
    float k = dot(a, b) < 0.0f ? -t : t;
    float s = 1.0f - t;
    return Quaternion(s * a.x + k * b.x, s * a.y + k * b.y, s * a.z + k * b.z, s * a.w + k * b.w)
        .normalized();
}

Quaternion Quaternion::rotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegrees) {
    float total = angle(from, to);
    if (total == 0.0f) return to;
    return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / total));
}

float Quaternion::angle(const Quaternion& a, const Quaternion& b) {
    // The angle of the relative turn a^-1 * b, from atan2 so small angles stay exact.
    Quaternion d = a.normalized().inverse() * b.normalized();
    float s = Vector3(d.x, d.y, d.z).magnitude();
    return rad2deg(2.0f * std::atan2(s, std::fabs(d.w)));
}

Quaternion Quaternion::inverse() const {
    float n = dot(*this, *this);
    if (n < 1e-30f) return identity();
    return {-x / n, -y / n, -z / n, w / n};
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(dot(*this, *this));
    if (m < 1e-15f) return identity();
    return {x / m, y / m, z / m, w / m};
}

}  // namespace bc
