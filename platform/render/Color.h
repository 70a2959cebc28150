#pragma once
// A colour with float channels in [0, 1] (values outside are kept; drawing
// clamps), straight (not premultiplied) alpha. Material, sprite and UI tints.

#include "platform/image/Color32.h"
#include "platform/math/MathUtil.h"

namespace bc {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }

    // Channel by channel; `t` clamped to [0, 1].
    static constexpr Color lerp(const Color& x, const Color& y, float t) {
        t = clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }

    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

    // Each channel clamped to [0, 1], times 255, rounded (halves to even).
    Color32 toColor32() const {
        auto c = [](float v) { return static_cast<std::uint8_t>(roundToInt(clamp01(v) * 255.0f)); };
        return {c(r), c(g), c(b), c(a)};
    }
    static constexpr Color fromColor32(Color32 c) {
        return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
    }
};

// Channel-wise product: how tints combine.
constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(const Color& x, float s) {
    return {x.r * s, x.g * s, x.b * s, x.a * s};
}

// Every channel within 1e-5.
constexpr bool operator==(const Color& x, const Color& y) {
    auto near = [](float p, float q) { return (p > q ? p - q : q - p) < 1e-5f; };
    return near(x.r, y.r) && near(x.g, y.g) && near(x.b, y.b) && near(x.a, y.a);
}

}  // namespace bc
