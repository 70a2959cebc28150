/*
 * Checks the four-component vector's arithmetic, lengths, interpolation and conversions from and
 * to the smaller vectors. All four components carry equal weight: w counts towards lengths and dot
 * products just as x does.
 */
#include "platform/math/Vector4.h"

#include <gtest/gtest.h>

#include "tests/platform/math/MathPrint.h"

namespace bc {
namespace {

TEST(Vector4, ArithmeticLengthsAndLerp) {
    Vector4 a(1, 2, 3, 4), b(5, 6, 7, 8);
    EXPECT_TRUE(approximately(a + b, {6, 8, 10, 12}));
    EXPECT_TRUE(approximately(b - a, {4, 4, 4, 4}));
    EXPECT_TRUE(approximately(a * 2.0f, {2, 4, 6, 8}));
    EXPECT_TRUE(approximately(Vector4::scale(a, b), {5, 12, 21, 32}));
    EXPECT_FLOAT_EQ(Vector4::dot(a, b), 70.0f);
    EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).magnitude(), 2.0f);
    EXPECT_TRUE(approximately(Vector4(0, 0, 0, 2).normalized(), {0, 0, 0, 1}));
    EXPECT_EQ(Vector4(0, 1e-6f, 0, 0).normalized().sqrMagnitude(), 0.0f);
    EXPECT_TRUE(approximately(Vector4::lerp(a, b, 0.5f), {3, 4, 5, 6}));
    EXPECT_TRUE(approximately(Vector4::lerp(a, b, -2), a));
    // Each component differs by 4, so the distance is sqrt(4 * 16) = 8.
    EXPECT_FLOAT_EQ(Vector4::distance(a, b), 8.0f);
}

TEST(Vector4, ConvertsToAndFromSmallerVectors) {
    Vector4 fromPoint = Vector3(1, 2, 3);
    // Widening fills w with 0, not 1, so code that wants a homogeneous point has to set w itself.
    EXPECT_TRUE(approximately(fromPoint, {1, 2, 3, 0}));
    Vector4 fromFlat = Vector2(1, 2);
    EXPECT_TRUE(approximately(fromFlat, {1, 2, 0, 0}));
    EXPECT_TRUE(approximately(Vector3(Vector4(1, 2, 3, 4)), {1, 2, 3}));
    EXPECT_TRUE(approximately(Vector2(Vector4(1, 2, 3, 4)), {1, 2}));
}

}  // namespace
}  // namespace bc
