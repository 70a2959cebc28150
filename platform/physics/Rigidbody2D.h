#pragma once
// A body of the 2D physics world on this object; its position and z rotation
// follow the body after each fixed step. Colliders on the same object join it.

#include "platform/engine/Component.h"
#include "platform/math/Vector2.h"

class b2Body;

namespace bc {

enum class BodyType2D { Static, Kinematic, Dynamic };

class Rigidbody2D : public Component {
  public:
    BodyType2D bodyType = BodyType2D::Dynamic;
    float gravityScale = 1.0f;
    float linearDamping = 0.0f;

    void addForce(Vector2 force);
    void addForceAtPosition(Vector2 force, Vector2 point);
    Vector2 velocity() const;
    void setVelocity(Vector2 v);
    float angularVelocity() const;  // radians per second
    float mass() const;

    b2Body* body() const { return body_; }

    void awake() override;
    void fixedUpdate() override;
    void onDestroy() override;

  private:
    b2Body* body_ = nullptr;
};

}  // namespace bc
