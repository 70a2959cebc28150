/*
 * Checks the three-component vector with tables of inputs and hand-computed results, streaming the
 * failing input into the message. Beyond plain arithmetic it fixes the conventions that callers
 * rely on: the handedness of the cross product, where interpolation clamps, how tolerant equality
 * is, and which answer a zero vector gives where a direction would be needed.
 */
#include "platform/math/Vector3.h"

#include <gtest/gtest.h>

#include "tests/platform/math/MathPrint.h"

namespace bc {
namespace {

TEST(Vector3, NormalizedHasUnitLengthAndLeavesTooShortVectorsAtZero) {
    // The last two are extremes: 1e-3 is short but still has a direction, and 1e20 squared is
    // 1e40, beyond the float limit of about 3.4e38, so a length computed purely in float squares
    // would come out infinite.
    const Vector3 cases[] = {{3, 4, 0}, {-1, -1, -1}, {0, 0, 1e-3f}, {1e20f, 0, 0}};
    for (const Vector3& v : cases) {
        Vector3 n = v.normalized();
        EXPECT_NEAR(n.magnitude(), 1.0f, 1e-6f) << v;
        // A unit vector's dot product with v equals v's length only if both point the same way.
        // The tolerance scales with the length to suit both 1e-3 and 1e20.
        EXPECT_NEAR(Vector3::dot(n, v), v.magnitude(), v.magnitude() * 1e-6f) << v;
    }
    for (const Vector3& v : {Vector3::zero(), Vector3(1e-6f, 0, 0), Vector3(0, -2e-6f, 3e-6f)}) {
        EXPECT_EQ(v.normalized().sqrMagnitude(), 0.0f) << v;
    }
}

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    struct Case {
        Vector3 a, b, cross;
    };
    // Swapping the operands flips the sign, hence back for up x right. In the numeric row x is 2*6
    // - 3*5 = -3, and parallel vectors give zero.
    const Case cases[] = {
        {Vector3::right(), Vector3::up(), Vector3::forward()},
        {Vector3::up(), Vector3::forward(), Vector3::right()},
        {Vector3::forward(), Vector3::right(), Vector3::up()},
        {Vector3::up(), Vector3::right(), Vector3::back()},
        {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
        {{2, 0, 0}, {4, 0, 0}, Vector3::zero()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(approximately(Vector3::cross(c.a, c.b), c.cross)) << c.a << " x " << c.b;
    }
    EXPECT_FLOAT_EQ(Vector3::dot({1, 2, 3}, {4, -5, 6}), 12.0f);
}

TEST(Vector3, ArithmeticAndComponentWiseScale) {
    Vector3 a(1, 2, 3), b(4, 5, 6);
    EXPECT_TRUE(approximately(a + b, {5, 7, 9}));
    EXPECT_TRUE(approximately(b - a, {3, 3, 3}));
    EXPECT_TRUE(approximately(a * 2.0f, {2, 4, 6}));
    EXPECT_TRUE(approximately(2.0f * a, {2, 4, 6}));
    EXPECT_TRUE(approximately(b / 2.0f, {2, 2.5f, 3}));
    EXPECT_TRUE(approximately(-a, {-1, -2, -3}));
    EXPECT_TRUE(approximately(Vector3::scale(a, b), {4, 10, 18}));
    EXPECT_FLOAT_EQ(Vector3::distance(a, b), std::sqrt(27.0f));
    EXPECT_FLOAT_EQ(a.sqrMagnitude(), 14.0f);
    EXPECT_FLOAT_EQ(a[0] + a[1] + a[2], 6.0f);
}

TEST(Vector3, LerpIsClampedAndMoveTowardsLandsOnTheTarget) {
    Vector3 a(0, 0, 0), b(10, -10, 20);
    struct Case {
        float t;
        Vector3 out;
    };
    const Case cases[] = {{0, a}, {1, b}, {0.5f, {5, -5, 10}}, {-1, a}, {3, b}};
    for (const Case& c : cases) EXPECT_TRUE(approximately(Vector3::lerp(a, b, c.t), c.out)) << c.t;
    EXPECT_TRUE(approximately(Vector3::lerpUnclamped(a, b, 2), {20, -20, 40}));

    Vector3 target(3, 4, 0);
    // The target is 5 away, so a step of 1 covers a fifth of (3, 4).
    EXPECT_TRUE(approximately(Vector3::moveTowards(a, target, 1), {0.6f, 0.8f, 0}));
    Vector3 arrived = Vector3::moveTowards({2.9f, 3.9f, 0}, target, 1);
    EXPECT_EQ(arrived.x, target.x);  // exactly, so a loop waiting for arrival ends
    EXPECT_EQ(arrived.y, target.y);
}

TEST(Vector3, EqualityToleratesRoundingOnly) {
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000001f));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.001f));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2.1f, 3));
    // A tolerance of 0.1 admits a difference of 0.05 but not one of 0.2.
    EXPECT_TRUE(approximately(Vector3(1, 2, 3), Vector3(1.05f, 2, 3), 0.1f));
    EXPECT_FALSE(approximately(Vector3(1, 2, 3), Vector3(1, 2, 3.2f), 0.1f));
}

TEST(Vector3, AnglesProjectionsAndLimits) {
    EXPECT_NEAR(Vector3::angle(Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::angle({1, 1, 0}, {2, 0, 0}), 45.0f, 1e-4f);
    EXPECT_NEAR(Vector3::angle({1, 0, 0}, {-3, 0, 0}), 180.0f, 1e-4f);
    // A zero vector has no direction; the angle is defined as 0 rather than not-a-number.
    EXPECT_EQ(Vector3::angle(Vector3::zero(), Vector3::up()), 0.0f);
    // The axis need not have unit length: dot 8 over squared length 4 gives 2, and 2 * (0, 2, 0)
    // is (0, 4, 0).
    EXPECT_TRUE(approximately(Vector3::project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}));
    EXPECT_TRUE(approximately(Vector3::projectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5}));
    EXPECT_TRUE(approximately(Vector3::project({3, 4, 5}, Vector3::zero()), Vector3::zero()));
    EXPECT_TRUE(approximately(Vector3::clampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}));
    EXPECT_TRUE(approximately(Vector3::clampMagnitude({3, 4, 0}, 10), {3, 4, 0}));
    EXPECT_TRUE(approximately(Vector3::min({1, 5, -2}, {3, 0, -1}), {1, 0, -2}));
    EXPECT_TRUE(approximately(Vector3::max({1, 5, -2}, {3, 0, -1}), {3, 5, -1}));
}

TEST(Vector3, ConvertsToAndFromVector2OnTheZeroPlane) {
    Vector3 widened = Vector2(1.5f, -2);
    EXPECT_TRUE(approximately(widened, {1.5f, -2, 0}));
    Vector2 narrowed(Vector3(4, 5, 6));
    EXPECT_TRUE(approximately(narrowed, {4, 5}));
    // The Vector2 operand widens implicitly, with z = 0, before the sum.
    Vector3 mixed = Vector2(1, 1) + Vector3(0, 0, 2);
    EXPECT_TRUE(approximately(mixed, {1, 1, 2}));
}

}  // namespace
}  // namespace bc
