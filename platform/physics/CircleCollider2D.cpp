/*
 * Puts a circle fixture into the Box2D world when the component wakes and takes it out on
 * destruction. The fixture carries a pointer back to its collider, which the cast in Physics2D
 * reads to report hits. Radius, offset and density are read once, at awake, so later edits to
 * those fields do not reach the fixture.
 */
#include "platform/physics/CircleCollider2D.h"

#include <box2d/box2d.h>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace bc {

Rigidbody2D* CircleCollider2D::attachedRigidbody() const {
    return getComponent<Rigidbody2D>();
}

void CircleCollider2D::awake() {
    auto* physics = engine().services().find<Physics2D>();
    if (!physics) {
        engine().log().error("CircleCollider2D on " + name() + ": no 2D physics world");
        return;
    }
    b2Body* body = nullptr;
    if (auto* rb = attachedRigidbody()) body = rb->body();
    // body() stays null until the Rigidbody2D's own awake has run, so that must come first for the
    // fixture to join it. A default b2BodyDef is static.
    if (!body) {
        b2BodyDef def;
        const Vector3 p = transform().position();
        def.position.Set(p.x, p.y);
        ownBody_ = body = physics->world().CreateBody(&def);
    }
    b2CircleShape shape;
    shape.m_radius = radius;
    shape.m_p.Set(offset.x, offset.y);
    b2FixtureDef def;
    def.shape = &shape;
    def.density = density;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // CreateFixture clones the shape, so the local one may go out of scope.
    fixture_ = body->CreateFixture(&def);
}

void CircleCollider2D::onDestroy() {
    auto* physics = engine().services().find<Physics2D>();
    // Destroying a body frees its fixtures too, so this branch needs no DestroyFixture.
    if (physics && ownBody_) {
        physics->world().DestroyBody(ownBody_);
    } else if (physics && fixture_) {
        // The body may already be gone with its Rigidbody2D (destroyed first).
        if (auto* rb = attachedRigidbody(); rb && rb->body()) rb->body()->DestroyFixture(fixture_);
    }
    fixture_ = nullptr;
    ownBody_ = nullptr;
}

Vector2 CircleCollider2D::worldCentre() const {
    if (fixture_) {
        const auto* c = static_cast<const b2CircleShape*>(fixture_->GetShape());
        b2Vec2 w = fixture_->GetBody()->GetWorldPoint(c->m_p);
        return {w.x, w.y};
    }
    const Vector3 p = transform().position();
    return Vector2(p.x, p.y) + offset;
}

}  // namespace bc
