/*
 * Pins down the scalar helpers that the rest of the math relies on: conversion of float to int,
 * angle wrapping, interpolation and tolerant comparison. Tables pair an input with its expected
 * result, and the failing input is printed beside the mismatch. Results are compared exactly where
 * a function must return a given value, and with a tolerance where float arithmetic may leave a
 * small error.
 */
#include "platform/math/MathUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace bc {
namespace {

TEST(MathUtil, RoundToIntSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float in;
        int out;
    };
    // Ties go to the even integer, so 0.5 gives 0 while 1.5 gives 2. 8388607.5 is the largest
    // float that still has a fraction, a tie that must go up to 8388608. Out-of-range input
    // saturates and NaN gives 0, where a plain cast to int would be undefined behaviour.
    const Case cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {2.4999f, 2},
        {2.5001f, 3},
        {-2.5001f, -3},
        {0.0f, 0},
        {-0.0f, 0},
        {127.5f, 128},
        {126.5f, 126},
        {8388607.5f, 8388608},
        {1e10f, INT_MAX},
        {-1e10f, INT_MIN},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), INT_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(roundToInt(c.in), c.out) << "in " << c.in;
}

TEST(MathUtil, RoundToIntOfSinglePrecisionPixelCoordinates) {
    // Coordinates computed in float, as the image sampling code does for a 500 px side.
    const float w = 500.0f;
    struct Case {
        float in;
        int out;
    };
    const Case cases[] = {{w / 2.5f, 200},
                          {w / 1.58f, 316},
                          {w * 0.5f, 250},
                          {w / 1.8f, 278},
                          {w / 2.83f, 177},
                          {w / 1.61f, 311},
                          {w / 2.64f, 189},
                          // a channel of 0.5 in 8 bits lands on the even 128
                          {0.5f * 255.0f, 128}};
    for (const Case& c : cases) EXPECT_EQ(roundToInt(c.in), c.out) << "in " << c.in;
}

TEST(MathUtil, FloorAndCeilToIntRoundTowardTheirSideAndSaturate) {
    struct Case {
        float in;
        int floor, ceil;
    };
    // Negative input tells floor from truncation: -1.2 must floor to -2, not -1.
    const Case cases[] = {{1.2f, 1, 2},
                          {-1.2f, -2, -1},
                          {-0.5f, -1, 0},
                          {3.0f, 3, 3},
                          {-3.0f, -3, -3},
                          {1e12f, INT_MAX, INT_MAX},
                          {-1e12f, INT_MIN, INT_MIN},
                          {std::nanf(""), 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(floorToInt(c.in), c.floor) << "in " << c.in;
        EXPECT_EQ(ceilToInt(c.in), c.ceil) << "in " << c.in;
    }
}

TEST(MathUtil, DeltaAngleIsTheShortestSignedTurn) {
    struct Case {
        float current, target, delta;
    };
    // The result lies in (-180, 180]: 0 to 181 turns back by 179, and a half turn comes out as
    // +180 even when the target is -180.
    const Case cases[] = {{0, 90, 90},   {0, 270, -90},  {350, 10, 20},     {10, 350, -20},
                          {0, 180, 180}, {0, -180, 180}, {720, 0, 0},       {-45, 45, 90},
                          {90, -270, 0}, {0, 181, -179}, {1080.5f, 0.5f, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(deltaAngle(c.current, c.target), c.delta, 1e-4f)
            << c.current << " -> " << c.target;
    }
}

TEST(MathUtil, RepeatWrapsIntoTheHalfOpenRange) {
    struct Case {
        float t, length, out;
    };
    // A negative t wraps upward, so -1 in length 3 gives 2, and t equal to the length gives 0.
    const Case cases[] = {{5, 3, 2}, {-1, 3, 2}, {3, 3, 0}, {0, 3, 0}, {-3, 3, 0}, {7.5f, 2.5f, 0}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(repeat(c.t, c.length), c.out) << c.t;
    // The value climbs to 2 and falls back over a period of 4, so 3 is on the way down at 1 and 5
    // is on the way up at 1.
    EXPECT_FLOAT_EQ(pingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(pingPong(5.0f, 2.0f), 1.0f);
}

TEST(MathUtil, InterpolationClampsAndInverseLerpHandlesAnEmptyRange) {
    EXPECT_FLOAT_EQ(lerp(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(lerp(10, 20, -1), 10);
    EXPECT_FLOAT_EQ(lerp(10, 20, 2), 20);
    EXPECT_FLOAT_EQ(lerpUnclamped(10, 20, 2), 30);
    EXPECT_FLOAT_EQ(inverseLerp(10, 20, 15), 0.5f);
    EXPECT_FLOAT_EQ(inverseLerp(10, 20, 30), 1.0f);
    EXPECT_FLOAT_EQ(inverseLerp(20, 10, 15), 0.5f);
    // With both ends equal the division would be 0/0, and the answer must be 0 rather than NaN.
    EXPECT_FLOAT_EQ(inverseLerp(5, 5, 5), 0.0f);
    EXPECT_FLOAT_EQ(clamp01(-2), 0);
    EXPECT_FLOAT_EQ(clamp01(0.3f), 0.3f);
    EXPECT_EQ(clamp(7, 0, 5), 5);
    EXPECT_FLOAT_EQ(smoothStep(0, 10, 0.5f), 5.0f);
    // The short turn from 350 to 10 is +20, half of which gives 360: the result is not wrapped to
    // 0.
    EXPECT_FLOAT_EQ(lerpAngle(350, 10, 0.5f), 360.0f);
}

TEST(MathUtil, MoveTowardsLandsExactlyOnTheTarget) {
    EXPECT_FLOAT_EQ(moveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(moveTowards(0, -10, 3), -3);
    // The remaining 0.9 is less than the step of 3, so the target itself comes back, hence the
    // exact comparison.
    EXPECT_EQ(moveTowards(9.1f, 10, 3), 10.0f);
    EXPECT_EQ(moveTowardsAngle(350, 10, 30), 10.0f);
    EXPECT_FLOAT_EQ(moveTowardsAngle(350, 10, 5), 355.0f);
}

TEST(MathUtil, ApproximatelyIsRelativeToMagnitude) {
    EXPECT_TRUE(approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(approximately(1.0f, 1.001f));
    // Near zero the tolerance has to be below 1e-7, although at 1e6 a gap of 0.5 is accepted.
    EXPECT_FALSE(approximately(0.0f, 1e-7f));
    EXPECT_TRUE(approximately(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(rad2deg(deg2rad(123.0f)), 123.0f);
    EXPECT_FLOAT_EQ(deg2rad(180.0f), kPi);
}

}  // namespace
}  // namespace bc
