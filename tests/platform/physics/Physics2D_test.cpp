// Bodies with circle colliders on Box2D: the circle cast returns every hit,
// nearest first, and a force at a point moves (and turns) a body.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace bc {
namespace {

struct World {
    Engine engine;
    Physics2D physics;
    World() {
        engine.services().set<Physics2D>(&physics);
        physics.setGravity({0, 0});
    }
    ~World() {
        engine.destroyAllObjects();  // the bodies go before their world
    }
};

GameObject& makeBall(World& w, const char* name, Vector2 at, float radius, bool body = true) {
    GameObject& o = w.engine.createObject(name);
    o.setActive(false);
    o.transform().setPosition({at.x, at.y, 0});
    if (body) o.addComponent<Rigidbody2D>();
    o.addComponent<CircleCollider2D>().radius = radius;
    o.setActive(true);
    return o;
}

TEST(CircleCastAll, ReturnsEveryHitNearestFirstAndSkipsMisses) {
    World w;
    makeBall(w, "far", {300, 0}, 20);
    makeBall(w, "near", {100, 5}, 20);
    makeBall(w, "aside", {200, 100}, 20);  // 100 off the line: beyond 10 + 20
    makeBall(w, "behind", {-100, 0}, 20);
    makeBall(w, "static", {200, -25}, 20, false);
    auto hits = w.physics.circleCastAll({0, 0}, 10, {2, 0}, 400);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "near");
    EXPECT_EQ(hits[1].collider->gameObject().name(), "static");
    EXPECT_EQ(hits[2].collider->gameObject().name(), "far");
    EXPECT_EQ(hits[1].rigidbody, nullptr);
    EXPECT_NEAR(hits[2].distance, 270, 1e-3);
    EXPECT_NEAR(hits[2].point.x, 280, 1e-3);
    EXPECT_NEAR(hits[2].normal.x, -1, 1e-3);
    // Too short a cast reaches none.
    EXPECT_TRUE(w.physics.circleCastAll({0, 0}, 10, {1, 0}, 50).empty());
    // A cast starting inside a collider hits it at distance 0.
    auto inside = w.physics.circleCastAll({100, 5}, 1, {0, 1}, 1);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].distance, 0);
}

TEST(Rigidbody2D, ForceAtAPointMovesAndTurnsTheBody) {
    World w;
    GameObject& b = makeBall(w, "ball", {0, 0}, 1);
    auto* rb = b.getComponent<Rigidbody2D>();
    rb->addForceAtPosition({0, 500}, {1, 0});  // pushes up at the right edge
    for (int i = 0; i < 10; ++i) w.engine.runFrame();
    EXPECT_GT(b.transform().position().y, 0);
    EXPECT_GT(rb->angularVelocity(), 0);  // counter-clockwise
    EXPECT_GT(rb->mass(), 0);
}

TEST(Rigidbody2D, GoneBodiesLeaveTheWorld) {
    World w;
    GameObject& b = makeBall(w, "ball", {0, 0}, 5);
    w.engine.destroy(b);
    w.engine.runFrame();
    EXPECT_TRUE(w.physics.circleCastAll({-20, 0}, 1, {1, 0}, 40).empty());
}

}  // namespace
}  // namespace bc
