/*
 * Checks the two-component vector against small sums whose answers are known by hand. The first
 * test covers lengths and normalization, the second the operators, interpolation and named
 * directions.
 */
#include "platform/math/Vector2.h"

#include <gtest/gtest.h>

#include "tests/platform/math/MathPrint.h"

namespace bc {
namespace {

TEST(Vector2, LengthsNormalizationAndZero) {
    Vector2 v(3, 4);
    EXPECT_FLOAT_EQ(v.magnitude(), 5.0f);
    EXPECT_FLOAT_EQ(v.sqrMagnitude(), 25.0f);
    EXPECT_TRUE(approximately(v.normalized(), {0.6f, 0.8f}));
    // A length of 1e-6 is too short to hold a direction, so the result is exactly zero, not a unit
    // vector.
    EXPECT_EQ(Vector2(1e-6f, 0).normalized().sqrMagnitude(), 0.0f);
    EXPECT_FLOAT_EQ(Vector2::distance({1, 1}, {4, 5}), 5.0f);
    EXPECT_FLOAT_EQ(Vector2::dot({1, 2}, {3, -4}), -5.0f);
}

TEST(Vector2, ArithmeticLerpAndDirections) {
    EXPECT_TRUE(approximately(Vector2(1, 2) + Vector2(3, 4), {4, 6}));
    EXPECT_TRUE(approximately(Vector2(1, 2) - Vector2(3, 4), {-2, -2}));
    EXPECT_TRUE(approximately(Vector2(1, 2) * 3.0f, {3, 6}));
    EXPECT_TRUE(approximately(Vector2(1, 2) / 2.0f, {0.5f, 1}));
    EXPECT_TRUE(approximately(Vector2::scale({1, 2}, {3, 4}), {3, 8}));
    EXPECT_TRUE(approximately(Vector2::lerp({0, 0}, {2, 4}, 0.5f), {1, 2}));
    // The factor is clamped to 1; unclamped, 7 would give (14, 28).
    EXPECT_TRUE(approximately(Vector2::lerp({0, 0}, {2, 4}, 7), {2, 4}));
    // The step of 5 is longer than the distance of 1, so it stops on the target.
    EXPECT_TRUE(approximately(Vector2::moveTowards({0, 0}, {0, 1}, 5), {0, 1}));
    EXPECT_TRUE(Vector2::up() + Vector2::down() == Vector2::zero());
    EXPECT_TRUE(Vector2::left() + Vector2::right() == Vector2::zero());
    EXPECT_NEAR(Vector2::angle(Vector2::right(), {1, 1}), 45.0f, 1e-4f);
    EXPECT_TRUE(Vector2(1, 2) == Vector2(1, 2.000001f));
    EXPECT_FALSE(Vector2(1, 2) == Vector2(1, 2.01f));
}

}  // namespace
}  // namespace bc
