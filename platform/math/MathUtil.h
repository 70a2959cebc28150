#pragma once
// Scalar helpers in single precision. Angles are in degrees unless a name says
// radians. Rounding to an integer sends halves to the even neighbour, as the
// scenes and image code expect.

#include <cmath>
#include <limits>

namespace bc {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// The tolerance the vector and quaternion comparisons use.
inline constexpr float kEpsilon = 1e-5f;

constexpr float deg2rad(float degrees) {
    return degrees * kDeg2Rad;
}
constexpr float rad2deg(float radians) {
    return radians * kRad2Deg;
}

constexpr float clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr int clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr float clamp01(float value) {
    return clamp(value, 0.0f, 1.0f);
}

// `t` is clamped to [0, 1].
constexpr float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
constexpr float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float inverseLerp(float a, float b, float value) {
    return a != b ? clamp01((value - a) / (b - a)) : 0.0f;
}

// Steps from current toward target by at most maxDelta, landing exactly on target.
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Wraps t into [0, length).
inline float repeat(float t, float length) {
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Bounces t back and forth between 0 and length.
inline float pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// The shortest signed turn from `current` to `target`, in (-180, 180].
inline float deltaAngle(float current, float target) {
    float delta = repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}
// Like lerp, but through the shortest turn; t clamped to [0, 1].
inline float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}
inline float moveTowardsAngle(float current, float target, float maxDelta) {
    float delta = deltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return moveTowards(current, current + delta, maxDelta);
}

// Hermite ease between from and to; t clamped to [0, 1].
constexpr float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// 1 for zero and positive values, -1 for negative ones.
constexpr float sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

// True when a and b are equal within a relative 1e-6, so it works at any magnitude.
inline bool approximately(float a, float b) {
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, std::numeric_limits<float>::min() * 8.0f);
}

// Nearest whole value, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Independent of the floating-point rounding mode.
inline float roundHalfEven(float f) {
    float r = std::round(f);  // halves away from zero
    if (std::fabs(f - std::trunc(f)) == 0.5f) r = 2.0f * std::round(f * 0.5f);
    return r;
}

namespace detail {
// Float to int without undefined behaviour: NaN gives 0, out-of-range values saturate.
inline int saturatingToInt(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (f < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}
}  // namespace detail

// These saturate at the int range and give 0 for NaN.
inline int roundToInt(float f) {
    return detail::saturatingToInt(roundHalfEven(f));
}
inline int floorToInt(float f) {
    return detail::saturatingToInt(std::floor(f));
}
inline int ceilToInt(float f) {
    return detail::saturatingToInt(std::ceil(f));
}

}  // namespace bc
