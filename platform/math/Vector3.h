#pragma once
// A 3D vector in the scene's left-handed space: +X right, +Y up, +Z forward.

#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/math/Vector2.h"

namespace bc {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Widening from 2D puts the point on the z = 0 plane.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}
    // Narrowing to 2D drops z; explicit so it never happens by accident.
    explicit constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Falls back to the slower overflow-safe form when the squares overflow.
    float magnitude() const {
        float s = sqrMagnitude();
        return std::isfinite(s) ? std::sqrt(s) : std::hypot(x, y, z);
    }
    // Unit length, or zero when the vector is too short to have a direction.
    Vector3 normalized() const {
        float m = magnitude();
        return m > kEpsilon ? Vector3(x / m, y / m, z / m) : zero();
    }

    static constexpr float dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // cross(right, up) == forward in this left-handed space, as cross(x, y) == z.
    static constexpr Vector3 cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float distance(const Vector3& a, const Vector3& b) {
        return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude();
    }
    // `t` is clamped to [0, 1].
    static constexpr Vector3 lerp(const Vector3& a, const Vector3& b, float t) {
        return lerpUnclamped(a, b, clamp01(t));
    }
    static constexpr Vector3 lerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Steps toward target by at most maxDistance, landing exactly on it.
    static Vector3 moveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
        Vector3 d(target.x - current.x, target.y - current.y, target.z - current.z);
        float sqr = d.sqrMagnitude();
        if (sqr == 0.0f || (maxDistance >= 0.0f && sqr <= maxDistance * maxDistance)) return target;
        float k = maxDistance / std::sqrt(sqr);
        return {current.x + d.x * k, current.y + d.y * k, current.z + d.z * k};
    }
    // The unsigned angle in degrees, in [0, 180]; 0 when either vector is zero.
    static float angle(const Vector3& from, const Vector3& to) {
        float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        return rad2deg(std::acos(clamp(dot(from, to) / denominator, -1.0f, 1.0f)));
    }
    // The same direction, shortened to maxLength when longer.
    static Vector3 clampMagnitude(const Vector3& v, float maxLength) {
        float sqr = v.sqrMagnitude();
        if (sqr <= maxLength * maxLength) return v;
        float k = maxLength / std::sqrt(sqr);
        return {v.x * k, v.y * k, v.z * k};
    }
    // The part of v along onNormal (which need not be unit length); zero for a zero normal.
    static constexpr Vector3 project(const Vector3& v, const Vector3& onNormal) {
        float sqr = dot(onNormal, onNormal);
        if (sqr < 1e-15f) return zero();
        float k = dot(v, onNormal) / sqr;
        return {onNormal.x * k, onNormal.y * k, onNormal.z * k};
    }
    static constexpr Vector3 projectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        Vector3 p = project(v, planeNormal);
        return {v.x - p.x, v.y - p.y, v.z - p.z};
    }
    static constexpr Vector3 min(const Vector3& a, const Vector3& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 max(const Vector3& a, const Vector3& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x, y += o.y, z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x, y -= o.y, z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s, y *= s, z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s, y /= s, z /= s;
        return *this;
    }
};

constexpr Vector3 operator+(Vector3 a, const Vector3& b) {
    return a += b;
}
constexpr Vector3 operator-(Vector3 a, const Vector3& b) {
    return a -= b;
}
constexpr Vector3 operator*(Vector3 a, float s) {
    return a *= s;
}
constexpr Vector3 operator*(float s, Vector3 a) {
    return a *= s;
}
constexpr Vector3 operator/(Vector3 a, float s) {
    return a /= s;
}

// Equal when closer than 1e-5: positions that differ only by rounding compare equal.
constexpr bool operator==(const Vector3& a, const Vector3& b) {
    return (a - b).sqrMagnitude() < kEpsilon * kEpsilon;
}
// Each component within `tolerance`.
inline bool approximately(const Vector3& a, const Vector3& b, float tolerance = kEpsilon) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

}  // namespace bc
