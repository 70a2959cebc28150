/*
 * Does component-wise arithmetic on four floats, with w treated like the other three in lengths,
 * dot products and comparisons. Lengths go through magnitude(), which normalized() and distance()
 * share. The free operators work on a by-value copy through the compound ones, so the component
 * formulas live in one place. Interpolation is likewise written once, in lerpUnclamped().
 */
#pragma once
// A 4D vector: homogeneous points, matrix columns and rows, shader parameters.

#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace bc {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    // Three numbers leave w at 0, so a homogeneous point, which needs w = 1, must pass it
    // explicitly.
    constexpr Vector4(float x_, float y_, float z_, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
    // Widening fills the missing components with zero.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
    // Narrowing drops components; explicit so it never happens by accident.
    explicit constexpr operator Vector3() const { return {x, y, z}; }
    explicit constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // There is no range check: an index other than 0, 1 or 2 lands on w.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Falls back to the slower overflow-safe form when the squares overflow.
    float magnitude() const {
        float s = sqrMagnitude();
        // For (1e30, 0, 0, 0) the square exceeds the float range and s is infinite, while hypot
        // still gives 1e30. The calls are nested because std::hypot takes at most three arguments.
        return std::isfinite(s) ? std::sqrt(s) : std::hypot(std::hypot(x, y), std::hypot(z, w));
    }
    // Unit length, or zero when the vector is too short to have a direction.
    Vector4 normalized() const {
        float m = magnitude();
        // Written as m > kEpsilon so that a NaN length also fails the test and gives zero.
        return m > kEpsilon ? Vector4(x / m, y / m, z / m, w / m) : zero();
    }

    static constexpr float dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static constexpr Vector4 scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static float distance(const Vector4& a, const Vector4& b) {
        return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).magnitude();
    }
    // `t` is clamped to [0, 1].
    static constexpr Vector4 lerp(const Vector4& a, const Vector4& b, float t) {
        return lerpUnclamped(a, b, clamp01(t));
    }
    static constexpr Vector4 lerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        // A t outside [0, 1] extrapolates: from 2 to 4 with t = 1.5 gives 5.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t};
    }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4& operator+=(const Vector4& o) {
        x += o.x, y += o.y, z += o.z, w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(const Vector4& o) {
        x -= o.x, y -= o.y, z -= o.z, w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s, y *= s, z *= s, w *= s;
        return *this;
    }
    constexpr Vector4& operator/=(float s) {
        x /= s, y /= s, z /= s, w /= s;
        return *this;
    }
};

constexpr Vector4 operator+(Vector4 a, const Vector4& b) {
    return a += b;
}
constexpr Vector4 operator-(Vector4 a, const Vector4& b) {
    return a -= b;
}
constexpr Vector4 operator*(Vector4 a, float s) {
    return a *= s;
}
constexpr Vector4 operator*(float s, Vector4 a) {
    return a *= s;
}
constexpr Vector4 operator/(Vector4 a, float s) {
    return a /= s;
}

// Equal when closer than 1e-5.
constexpr bool operator==(const Vector4& a, const Vector4& b) {
    // Comparing squares avoids a root. Equality is not transitive: a may equal b and b equal c
    // while a and c differ, so don't use it for hashing or as a strict key.
    return (a - b).sqrMagnitude() < kEpsilon * kEpsilon;
}
// Each component within `tolerance`.
inline bool approximately(const Vector4& a, const Vector4& b, float tolerance = kEpsilon) {
    // Looser than == at the default tolerance: four components each off by 0.8 * kEpsilon pass
    // here, but their distance is 1.6 * kEpsilon.
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance && std::fabs(a.w - b.w) <= tolerance;
}

}  // namespace bc
