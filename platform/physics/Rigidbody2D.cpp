/*
 * Creates a Box2D body from the transform at awake, then copies the simulated position and angle
 * back after each fixed step. The flow is one way from then on: moving the transform does not move
 * the body. Without a physics world body_ stays null, and the methods here then do nothing or
 * return zero.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics2D.h"

namespace bc {

void Rigidbody2D::awake() {
    auto* physics = engine().services().find<Physics2D>();
    if (!physics) {
        engine().log().error("Rigidbody2D on " + name() + ": no 2D physics world");
        return;
    }
    b2BodyDef def;
    def.type = bodyType == BodyType2D::Static      ? b2_staticBody
               : bodyType == BodyType2D::Kinematic ? b2_kinematicBody
                                                   : b2_dynamicBody;
    const Vector3 p = transform().position();
    def.position.Set(p.x, p.y);
    // The transform holds degrees and Box2D radians: 90 becomes about 1.571.
    def.angle = transform().eulerAngles().z * static_cast<float>(M_PI / 180.0);
    def.gravityScale = gravityScale;
    def.linearDamping = linearDamping;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = physics->world().CreateBody(&def);
}

void Rigidbody2D::fixedUpdate() {
    if (!body_) return;
    auto& t = engine().time();
    // Step before reading, or the transform would lag one step behind. Whichever body gets here
    // first advances the world for all of them.
    engine().services().get<Physics2D>().stepTo(t.fixedTime(), t.fixedDeltaTime());
    const b2Vec2 p = body_->GetPosition();
    const Vector3 old = transform().position();
    // The simulation has no depth, so the object keeps its own z.
    transform().setPosition({p.x, p.y, old.z});
    Vector3 e = transform().eulerAngles();
    e.z = body_->GetAngle() * static_cast<float>(180.0 / M_PI);
    transform().setEulerAngles(e);
}

void Rigidbody2D::onDestroy() {
    if (!body_) return;
    if (auto* physics = engine().services().find<Physics2D>()) physics->world().DestroyBody(body_);
    // CircleCollider2D checks body() for null before destroying its fixture, which DestroyBody has
    // already freed.
    body_ = nullptr;
}

void Rigidbody2D::addForce(Vector2 force) {
    if (body_) body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void Rigidbody2D::addForceAtPosition(Vector2 force, Vector2 point) {
    // A force off the centre of mass also adds torque; the final true wakes a sleeping body.
    if (body_) body_->ApplyForce(b2Vec2(force.x, force.y), b2Vec2(point.x, point.y), true);
}

Vector2 Rigidbody2D::velocity() const {
    if (!body_) return {};
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vector2 v) {
    if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() : 0.0f;
}

float Rigidbody2D::mass() const {
    // Comes from the fixtures' density and area: a dynamic body with one circle of radius 0.5 and
    // density 1 has about 0.785.
    return body_ ? body_->GetMass() : 0.0f;
}

}  // namespace bc
