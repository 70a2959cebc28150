#pragma once
// A 2D vector (screen and UI positions, texture coordinates).

#include <cmath>

#include "platform/math/MathUtil.h"

namespace bc {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    float operator[](int i) const { return i == 0 ? x : y; }
    float& operator[](int i) { return i == 0 ? x : y; }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // Falls back to the slower overflow-safe form when the squares overflow.
    float magnitude() const {
        float s = sqrMagnitude();
        return std::isfinite(s) ? std::sqrt(s) : std::hypot(x, y);
    }
    // Unit length, or zero when the vector is too short to have a direction.
    Vector2 normalized() const {
        float m = magnitude();
        return m > kEpsilon ? Vector2(x / m, y / m) : zero();
    }

    static constexpr float dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vector2 scale(const Vector2& a, const Vector2& b) {
        return {a.x * b.x, a.y * b.y};
    }
    static float distance(const Vector2& a, const Vector2& b) {
        return Vector2(a.x - b.x, a.y - b.y).magnitude();
    }
    // `t` is clamped to [0, 1].
    static constexpr Vector2 lerp(const Vector2& a, const Vector2& b, float t) {
        return lerpUnclamped(a, b, clamp01(t));
    }
    static constexpr Vector2 lerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Steps toward target by at most maxDistance, landing exactly on it.
    static Vector2 moveTowards(const Vector2& current, const Vector2& target, float maxDistance) {
        Vector2 d(target.x - current.x, target.y - current.y);
        float sqr = d.sqrMagnitude();
        if (sqr == 0.0f || (maxDistance >= 0.0f && sqr <= maxDistance * maxDistance)) return target;
        float m = std::sqrt(sqr);
        return {current.x + d.x / m * maxDistance, current.y + d.y / m * maxDistance};
    }
    // The unsigned angle in degrees, in [0, 180]; 0 when either vector is zero.
    static float angle(const Vector2& from, const Vector2& to) {
        float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        return rad2deg(std::acos(clamp(dot(from, to) / denominator, -1.0f, 1.0f)));
    }
    static constexpr Vector2 min(const Vector2& a, const Vector2& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2 max(const Vector2& a, const Vector2& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x, y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x, y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s, y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s, y /= s;
        return *this;
    }
};

constexpr Vector2 operator+(Vector2 a, const Vector2& b) {
    return a += b;
}
constexpr Vector2 operator-(Vector2 a, const Vector2& b) {
    return a -= b;
}
constexpr Vector2 operator*(Vector2 a, float s) {
    return a *= s;
}
constexpr Vector2 operator*(float s, Vector2 a) {
    return a *= s;
}
constexpr Vector2 operator/(Vector2 a, float s) {
    return a /= s;
}

// Equal when closer than 1e-5: positions that differ only by rounding compare equal.
constexpr bool operator==(const Vector2& a, const Vector2& b) {
    return (a - b).sqrMagnitude() < kEpsilon * kEpsilon;
}
// Each component within `tolerance`.
inline bool approximately(const Vector2& a, const Vector2& b, float tolerance = kEpsilon) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

}  // namespace bc
