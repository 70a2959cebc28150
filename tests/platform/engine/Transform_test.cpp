/*
 * Checks how local and world position, rotation and scale relate through parents, and what
 * reparenting keeps or refuses. Objects are made in an engine, moved through their transforms and
 * compared with values worked out by hand. Reparenting also affects whether an object counts as
 * active.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

namespace bc {
namespace {

// Compares component by component, since rotations leave small rounding errors. Comparisons of
// Euler angles pass a wider tolerance.
void expectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Transform, WorldValuesFollowTheParentChain) {
    Engine engine;
    auto& parent = engine.createObject("parent");
    parent.transform().setLocalPosition(Vector3(10, 0, 0));
    parent.transform().setLocalEulerAngles(Vector3(0, 90, 0));
    parent.transform().setLocalScale(Vector3(2, 2, 2));
    auto& child = engine.createObject("child", &parent);
    child.transform().setLocalPosition(Vector3(0, 0, 1));
    // Local +Z of the parent is world +X after a 90° turn about Y, scaled by 2.
    expectNear(child.transform().position(), Vector3(12, 0, 0));
    expectNear(child.transform().forward(), Vector3(1, 0, 0));
    expectNear(child.transform().lossyScale(), Vector3(2, 2, 2));
    // The child now lies 4 units along world -Z from its parent. The parent's 90° turn makes that
    // its local +X, and the scale of 2 halves it to 2.
    child.transform().setPosition(Vector3(10, 0, -4));
    expectNear(child.transform().localPosition(), Vector3(2, 0, 0));
    expectNear(child.transform().inverseTransformPoint(child.transform().position()),
               Vector3(0, 0, 0));
}

TEST(Transform, SetParentKeepsWorldValuesOrLocalOnes) {
    Engine engine;
    auto& a = engine.createObject("a");
    a.transform().setPosition(Vector3(5, 5, 0));
    a.transform().setEulerAngles(Vector3(0, 0, 45));
    auto& b = engine.createObject("b");
    b.transform().setPosition(Vector3(6, 5, 0));

    // Keeping world values means b still has rotation 0 under a parent turned by 45°. With false,
    // c keeps its local (1, 0, 0), which the parent turns to (0.707, 0.707, 0) and shifts by (5,
    // 5, 0).
    b.transform().setParent(&a.transform(), true);
    expectNear(b.transform().position(), Vector3(6, 5, 0));
    expectNear(b.transform().eulerAngles(), Vector3(0, 0, 0), 1e-3f);

    auto& c = engine.createObject("c");
    c.transform().setLocalPosition(Vector3(1, 0, 0));
    c.transform().setParent(&a.transform(), false);
    expectNear(c.transform().localPosition(), Vector3(1, 0, 0));
    expectNear(c.transform().position(), Vector3(5 + 0.70710678f, 5 + 0.70710678f, 0));
}

TEST(Transform, RotateLookAtAndEulerReadBack) {
    Engine engine;
    auto& o = engine.createObject("o");
    o.transform().rotate(Vector3(0, 0, 1), -30);
    // Angles read back as positive values, so -30 becomes 330.
    expectNear(o.transform().eulerAngles(), Vector3(0, 0, 330), 1e-3f);
    o.transform().setRotation(Quaternion::identity());
    o.transform().setPosition(Vector3(0, 0, -10));
    o.transform().lookAt(Vector3(0, 10, 0));
    Vector3 f = o.transform().forward();
    // From (0, 0, -10) to (0, 10, 0) the direction is (0, 10, 10), which has components of 0.7071
    // at length 1.
    expectNear(f, Vector3(0, 0.70710678f, 0.70710678f));
    EXPECT_GT(o.transform().up().y, 0) << "the up hint is respected";
}

TEST(Transform, ParentInsideOwnSubtreeIsRefused) {
    Engine engine;
    auto& a = engine.createObject("a");
    auto& b = engine.createObject("b", &a);
    // Accepting this would make a and b each other's parent, a loop in the parent chain. The call
    // leaves both links as they were and logs the refusal.
    a.transform().setParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().parent(), &a.transform());
    EXPECT_TRUE(engine.log().contains("inside its subtree"));
}

TEST(Transform, ReparentingUnderAnInactiveObjectDeactivatesInHierarchy) {
    Engine engine;
    auto& hidden = engine.createObject("hidden");
    hidden.setActive(false);
    auto& o = engine.createObject("o");
    o.transform().setParent(&hidden.transform());
    // The object's own flag stays true; only the inactive parent makes it inactive in the
    // hierarchy.
    EXPECT_TRUE(o.activeSelf());
    EXPECT_FALSE(o.activeInHierarchy());
}

}  // namespace
}  // namespace bc
