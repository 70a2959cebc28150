/*
 * Checks rotations from construction through Euler read-back, look-at, interpolation and
 * inversion. The axes are left-handed, with right +X, up +Y and forward +Z, and angles are in
 * degrees. A rotation has two quaternions, q and -q, and many Euler triples, so the tests often
 * compare what a rotation does to a vector, or the angle between two rotations, rather than raw
 * numbers. Two helpers serve the Euler tests: one compares angles up to whole turns, the other
 * insists on the range [0, 360).
 */
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/platform/math/MathPrint.h"

namespace bc {
namespace {

// Each angle matches up to a whole number of turns.
::testing::AssertionResult sameAngles(const Vector3& actual, const Vector3& expected,
                                      float toleranceDegrees = 1e-3f) {
    for (int i = 0; i < 3; ++i) {
        // deltaAngle wraps the difference, so 359.9999 and 0 count as close although the plain
        // difference is almost 360.
        if (std::fabs(deltaAngle(actual[i], expected[i])) > toleranceDegrees) {
            return ::testing::AssertionFailure() << actual << " is not " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult inTurnRange(const Vector3& e) {
    for (int i = 0; i < 3; ++i) {
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // reported as a failure.
        if (!(e[i] >= 0.0f && e[i] < 360.0f)) {
            return ::testing::AssertionFailure() << e << " has a component outside [0, 360)";
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(Quaternion, DefaultIsTheIdentityAndLeavesVectorsAlone) {
    Quaternion q;
    EXPECT_EQ(q.w, 1.0f);
    EXPECT_TRUE(q == Quaternion::identity());
    EXPECT_TRUE(approximately(q * Vector3(1, 2, 3), {1, 2, 3}));
    EXPECT_TRUE(sameAngles(Quaternion::identity().eulerAngles(), {0, 0, 0}, 0.0f));
}

TEST(Quaternion, PositiveEulerAnglesTurnTheAxesClockwiseLookingAlongThem) {
    struct Case {
        Vector3 euler, v, turned;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // yaw right
        {{0, 90, 0}, Vector3::right(), Vector3::back()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},  // pitch down
        {{90, 0, 0}, Vector3::up(), Vector3::forward()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},  // roll
        {{0, 0, 90}, Vector3::up(), Vector3::left()},
        {{0, 180, 0}, Vector3::forward(), Vector3::back()},
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        // z first, then x, then y: roll right onto up, pitch up onto forward, yaw onto right
        {{90, 90, 90}, Vector3::right(), Vector3::right()},
        {{90, 90, 90}, Vector3::forward(), Vector3::down()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(approximately(Quaternion::euler(c.euler) * c.v, c.turned, 1e-6f))
            << "euler " << c.euler << " on " << c.v << " gives "
            << Quaternion::euler(c.euler) * c.v;
    }
}

TEST(Quaternion, EulerComposesYawOfPitchOfRoll) {
    const Vector3 cases[] = {{10, 20, 30},       {-45, 170, 95}, {90, 33, -12},
                             {300, -720, 45.5f}, {0, 0, 0},      {180, 180, 180}};
    for (const Vector3& e : cases) {
        // Products apply right to left, so this rolls about forward first, then pitches about
        // right, then yaws about up.
        Quaternion byHand = Quaternion::angleAxis(e.y, Vector3::up()) *
                            Quaternion::angleAxis(e.x, Vector3::right()) *
                            Quaternion::angleAxis(e.z, Vector3::forward());
        EXPECT_TRUE(approximately(Quaternion::euler(e), byHand)) << e;
        EXPECT_TRUE(approximately(Quaternion::euler(e), Quaternion::euler(e.x, e.y, e.z))) << e;
    }
}

TEST(Quaternion, EulerAnglesReadBackInTheCanonicalRange) {
    struct Case {
        Vector3 in, out;
    };
    // Read-back keeps pitch within 90 degrees of level. An input of (-100, 10, 20) leans past the
    // pole, so its pitch folds to -80, read as 280, while yaw and roll become 190 and 200. At a
    // pole, yaw and roll turn about the same line and merge: at +90 the yaw is 30 - 20 = 10, and
    // at -90 it is 30 + 20 = 50.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{10, 370, -10}, {10, 10, 350}},
        {{0, 0, 360}, {0, 0, 0}},
        {{0, -720, 0}, {0, 0, 0}},
        {{89, 10, 20}, {89, 10, 20}},
        {{-89, 200, 359}, {271, 200, 359}},
        {{89.9f, 30, 20}, {89.9f, 30, 20}},
        // past the pole: the pitch folds back and yaw and roll gain half a turn
        {{120, 0, 0}, {60, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},
        {{-100, 10, 20}, {280, 190, 200}},
        // gimbal lock: pitch reads exactly 90 or 270, roll 0, yaw carries the rest
        {{90, 30, 20}, {90, 10, 0}},
        {{90, 0, 0}, {90, 0, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
        {{270, -10, 5}, {270, 355, 0}},
    };
    for (const Case& c : cases) {
        Vector3 e = Quaternion::euler(c.in).eulerAngles();
        // sameAngles alone would accept 360 or -30, so the range is checked separately.
        EXPECT_TRUE(inTurnRange(e)) << "from " << c.in;
        EXPECT_TRUE(sameAngles(e, c.out, 2e-3f)) << "from " << c.in;
    }
}

TEST(Quaternion, EulerAnglesRoundTripToTheSameRotationEverywhere) {
    // A coarse sweep over all three angles, including negative and multi-turn inputs,
    // plus a fine one around both poles where yaw and roll trade places.
    std::vector<Vector3> inputs;
    // The steps share no common factor, so the sweep gives 22 * 20 * 19 = 8360 varied triples
    // instead of repeating a few round angles.
    for (float x = -400; x <= 400; x += 37)
        for (float y = -400; y <= 400; y += 41)
            for (float z = -400; z <= 400; z += 43) inputs.push_back({x, y, z});
    // The small offsets land on both sides of the point where read-back switches to its
    // gimbal-lock answer. Floats near 270 are about 3e-5 apart, so even an offset of 1e-4 survives
    // the addition.
    for (float pole : {90.0f, -90.0f, 270.0f})
        for (float offset : {0.0f, 1e-4f, -1e-4f, 1e-3f, 0.01f, -0.01f, 0.1f, 1.0f})
            for (float y : {0.0f, 45.0f, -170.0f})
                for (float z : {0.0f, 30.0f, 180.0f, -75.0f})
                    inputs.push_back({pole + offset, y, z});

    for (const Vector3& in : inputs) {
        Quaternion q = Quaternion::euler(in);
        Vector3 e = q.eulerAngles();
        // ASSERT stops at the first bad input, which keeps a broken conversion from printing
        // thousands of failures.
        ASSERT_TRUE(inTurnRange(e)) << "from " << in;
        ASSERT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << e << " from " << in;
        // The angles read back may differ from the input, so the round trip is judged by the angle
        // between the two rotations.
        ASSERT_LT(Quaternion::angle(Quaternion::euler(e), q), 2e-3f) << e << " from " << in;
    }
}

TEST(Quaternion, AngleAxisAgreesWithEulerAboutEachAxis) {
    for (float a : {-270.0f, -90.0f, -12.5f, 0.0f, 33.0f, 90.0f, 180.0f, 359.0f, 725.0f}) {
        EXPECT_TRUE(
            approximately(Quaternion::angleAxis(a, Vector3::right()), Quaternion::euler(a, 0, 0)))
            << a;
        // The axis has length 5 here, and its length must not affect the turn.
        EXPECT_TRUE(approximately(Quaternion::angleAxis(a, Vector3::up() * 5.0f),
                                  Quaternion::euler(0, a, 0)))
            << a;
        EXPECT_TRUE(
            approximately(Quaternion::angleAxis(a, Vector3::forward()), Quaternion::euler(0, 0, a)))
            << a;
        // Turning by -a about the opposite axis is the same rotation as turning by a.
        EXPECT_TRUE(
            approximately(Quaternion::angleAxis(-a, Vector3::down()), Quaternion::euler(0, a, 0)))
            << a;
    }
    // An oblique axis stays put and the turn about it has the asked angle.
    Vector3 axis = Vector3(1, 2, -3).normalized();
    Quaternion q = Quaternion::angleAxis(70, axis);
    // Points on the axis do not move, which checks the direction of the axis apart from the size
    // of the turn.
    EXPECT_TRUE(approximately(q * axis, axis, 1e-6f));
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), q), 70.0f, 1e-3f);
    float degrees = 0;
    Vector3 back;
    q.toAngleAxis(degrees, back);
    EXPECT_NEAR(degrees, 70.0f, 1e-3f);
    EXPECT_TRUE(approximately(back, axis, 1e-5f));
    // A zero axis has no direction to turn about.
    EXPECT_TRUE(Quaternion::angleAxis(45, Vector3::zero()) == Quaternion::identity());
}

TEST(Quaternion, LookRotationPointsForwardAtTheDirectionAndKeepsUpUp) {
    const Vector3 directions[] = {Vector3::forward(), Vector3::back(),    Vector3::right(),
                                  Vector3::left(),    {1, 1, 1},          {-2, 0.5f, 3},
                                  {0, -5, 0.01f},     {0.3f, 0.9f, -0.2f}};
    // The directions are not unit length, and {0, -5, 0.01f} is almost straight down, where the
    // horizontal part that settles the heading is very small.
    for (const Vector3& d : directions) {
        Quaternion q = Quaternion::lookRotation(d);
        EXPECT_NEAR(Quaternion::dot(q, q), 1.0f, 1e-5f) << d;
        EXPECT_TRUE(approximately(q * Vector3::forward(), d.normalized(), 1e-5f)) << d;
        // No roll: right stays horizontal, and up leans toward world up.
        EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f) << d;
        // For the steep direction up.y is only about 0.01 / 5 = 0.002, so the check asks for a
        // positive value rather than a minimum size.
        EXPECT_GT((q * Vector3::up()).y, 0.0f) << d;
    }
    // Looking back is a half turn about up, not a flip upside down.
    EXPECT_TRUE(
        approximately(Quaternion::lookRotation(Vector3::back()), Quaternion::euler(0, 180, 0)));
    EXPECT_TRUE(approximately(Quaternion::lookRotation({1, 0, 1}), Quaternion::euler(0, 45, 0)));
    // Looking below the horizon is a positive pitch, so {0, -1, 1} gives +45.
    EXPECT_TRUE(approximately(Quaternion::lookRotation({0, -1, 1}), Quaternion::euler(45, 0, 0)));
}

TEST(Quaternion, LookRotationRespectsAGivenUpAndCopesWithDegenerateInput) {
    // Forward is kept and the up hint sets the roll, here a quarter turn about forward.
    Quaternion q = Quaternion::lookRotation(Vector3::forward(), Vector3::right());
    EXPECT_TRUE(approximately(q * Vector3::up(), Vector3::right(), 1e-6f));
    EXPECT_TRUE(approximately(q * Vector3::forward(), Vector3::forward(), 1e-6f));

    // An up hint that is not perpendicular is straightened.
    q = Quaternion::lookRotation(Vector3::right(), {1, 1, 0});
    // Forward wins over the hint: {1, 1, 0} loses its part along X, which leaves straight up.
    EXPECT_TRUE(approximately(q * Vector3::forward(), Vector3::right(), 1e-6f));
    EXPECT_TRUE(approximately(q * Vector3::up(), Vector3::up(), 1e-6f));

    // Looking straight along up still points forward the right way.
    for (const Vector3& d : {Vector3::up(), Vector3::down(), Vector3(0, 3, 0)}) {
        // Forward alone is checked, because an up hint parallel to the view direction does not
        // determine a roll.
        EXPECT_TRUE(
            approximately(Quaternion::lookRotation(d) * Vector3::forward(), d.normalized(), 1e-6f))
            << d;
    }

    // The size is noted before the call and passed to contains, so that a matching message logged
    // earlier does not satisfy the check.
    std::size_t before = Log::current().size();
    EXPECT_TRUE(Quaternion::lookRotation(Vector3::zero()) == Quaternion::identity());
    EXPECT_TRUE(Log::current().contains("Look rotation viewing vector is zero", before));
}

TEST(Quaternion, FromToRotationTakesTheShortestTurn) {
    struct Case {
        Vector3 from, to;
    };
    // Opposite directions have no single shortest axis, so any half turn that lands on the target
    // passes. The pair {1, 1, 0} and {1, 1, 0.001f} is about 0.04 degrees apart, still more than
    // the angle tolerance of 0.01.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right()},
        {Vector3::up(), Vector3::down()},
        {Vector3::right(), Vector3::left()},
        {Vector3::forward(), Vector3::back()},
        {{1, 2, 3}, {-3, 0.5f, 2}},
        {{0, 0, 2}, {0, 0, 7}},
        {{1, 1, 0}, {1, 1, 0.001f}},
        {{5, -1, 2}, {-5, 1, -2}},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::fromToRotation(c.from, c.to);
        EXPECT_TRUE(approximately(q * c.from.normalized(), c.to.normalized(), 1e-5f))
            << c.from << " -> " << c.to << " gives " << q * c.from.normalized();
        EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), q), Vector3::angle(c.from, c.to),
                    1e-2f)
            << c.from << " -> " << c.to;
    }
    // A zero vector has no direction to turn from, so the result is the identity.
    EXPECT_TRUE(Quaternion::fromToRotation(Vector3::zero(), Vector3::up()) ==
                Quaternion::identity());
}

TEST(Quaternion, SlerpHitsItsEndpointsAndHalvesTheTurn) {
    Quaternion a = Quaternion::euler(10, 20, 30), b = Quaternion::euler(-40, 100, 5);
    EXPECT_TRUE(approximately(Quaternion::slerp(a, b, 0), a));
    EXPECT_TRUE(approximately(Quaternion::slerp(a, b, 1), b));
    EXPECT_TRUE(approximately(Quaternion::slerp(a, b, -1), a));  // clamped
    EXPECT_TRUE(approximately(Quaternion::slerp(a, b, 2), b));
    Quaternion mid = Quaternion::slerp(a, b, 0.5f);
    float whole = Quaternion::angle(a, b);
    // Equal halves show that the turn advances evenly and that the midpoint lies on the direct
    // path between the ends.
    EXPECT_NEAR(Quaternion::angle(a, mid), whole / 2, 1e-3f);
    EXPECT_NEAR(Quaternion::angle(mid, b), whole / 2, 1e-3f);

    struct Case {
        float fromYaw, toYaw, t, yaw;
    };
    // From 0 to 270 the short way is a quarter turn left, so halfway is -45, not 135. In the last
    // case the sine of the angle between the ends is close to zero, which makes a plain slerp
    // weight poorly conditioned.
    const Case cases[] = {
        {0, 90, 0.5f, 45},  {0, 90, 0.25f, 22.5f},    {0, 270, 0.5f, -45},  // the short way round
        {350, 10, 0.5f, 0}, {0, 0.01f, 0.5f, 0.005f},  // nearly equal rotations
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::slerp(Quaternion::euler(0, c.fromYaw, 0),
                                         Quaternion::euler(0, c.toYaw, 0), c.t);
        EXPECT_TRUE(approximately(q, Quaternion::euler(0, c.yaw, 0), 1e-3f))
            << c.fromYaw << " -> " << c.toYaw << " at " << c.t << " gives " << q.eulerAngles();
        EXPECT_NEAR(Quaternion::dot(q, q), 1.0f, 1e-5f);
    }
    // The sign of either end does not change the path.
    Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    // b and negB are the same rotation, so an end on the far side must be negated before blending,
    // or the path would take the long way round.
    EXPECT_TRUE(approximately(Quaternion::slerp(a, negB, 0.3f), Quaternion::slerp(a, b, 0.3f)));
    EXPECT_TRUE(approximately(Quaternion::lerp(a, negB, 0.5f), mid, 0.5f));
}

TEST(Quaternion, CompositionAppliesTheRightHandSideFirst) {
    Quaternion yaw = Quaternion::euler(0, 90, 0), pitch = Quaternion::euler(90, 0, 0);
    Vector3 v(0.3f, -1.2f, 2.0f);
    EXPECT_TRUE(approximately((yaw * pitch) * v, yaw * (pitch * v), 1e-5f));
    // Pitch sends forward to down, and yaw about the vertical leaves it there. In the next line
    // yaw sends forward to right, which is the pitch axis and so stays put.
    EXPECT_TRUE(approximately((yaw * pitch) * Vector3::forward(), Vector3::down(), 1e-6f));
    EXPECT_TRUE(approximately((pitch * yaw) * Vector3::forward(), Vector3::right(), 1e-6f));
}

TEST(Quaternion, InverseUndoesAndAngleMeasuresTheTurnBetween) {
    Quaternion q = Quaternion::euler(33, -71, 150);
    Vector3 v(1, 2, 3);
    EXPECT_TRUE(approximately(q.inverse() * (q * v), v, 1e-5f));
    EXPECT_TRUE(approximately(q * q.inverse(), Quaternion::identity()));
    // A non-unit quaternion inverts too, and normalises to the same rotation.
    Quaternion big(q.x * 3, q.y * 3, q.z * 3, q.w * 3);
    // Dividing by the squared length makes this work: the conjugate of 3q over 9 is a third of q's
    // inverse, and the factors 3 and 1/3 cancel.
    EXPECT_TRUE(approximately(big * big.inverse(), Quaternion::identity()));
    EXPECT_TRUE(approximately(big.normalized(), q));
    // A zero quaternion cannot be scaled to unit length, so normalising and inverting both fall
    // back to the identity instead of dividing by zero.
    EXPECT_TRUE(Quaternion(0, 0, 0, 0).normalized() == Quaternion::identity());
    EXPECT_TRUE(Quaternion(0, 0, 0, 0).inverse() == Quaternion::identity());

    struct Case {
        Quaternion a, b;
        float degrees;
    };
    // The 0.01 degree case guards precision: the cosine of half that angle differs from 1 by about
    // 4e-9, which a float rounds to exactly 1. An arc cosine of the dot product would therefore
    // give 0 and miss the 1e-4 tolerance.
    const Case cases[] = {
        {Quaternion::identity(), Quaternion::euler(0, 90, 0), 90},
        {Quaternion::euler(0, 10, 0), Quaternion::euler(0, 350, 0), 20},
        {Quaternion::identity(), Quaternion(0, 0, 0, -1), 0},  // -identity is the same rotation
        {Quaternion::identity(), Quaternion::euler(0, 0, 0.01f), 0.01f},
        {Quaternion::euler(0, 0, 180), Quaternion::identity(), 180},
        {q, q, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Quaternion::angle(c.a, c.b), c.degrees, 1e-4f) << c.a << " vs " << c.b;
    }
}

TEST(Quaternion, RotateTowardsStepsByAtMostTheGivenAngle) {
    Quaternion from = Quaternion::identity(), to = Quaternion::euler(0, 90, 0);
    EXPECT_TRUE(
        approximately(Quaternion::rotateTowards(from, to, 30), Quaternion::euler(0, 30, 0)));
    // A step of 200 exceeds the 90 degrees left, so the target itself is returned without
    // overshoot and compares exactly equal.
    EXPECT_TRUE(Quaternion::rotateTowards(from, to, 200) == to);
    // With no angle left to cover, a step fraction of 5 / 0 must not reach the result.
    EXPECT_TRUE(Quaternion::rotateTowards(to, to, 5) == to);
}

}  // namespace
}  // namespace bc
