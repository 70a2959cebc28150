#pragma once
// A circle collider, joined to the Rigidbody2D on its object (added first), or
// standing as a static body of its own when there is none.

#include "platform/engine/Component.h"
#include "platform/math/Vector2.h"

class b2Body;
class b2Fixture;

namespace bc {

class CircleCollider2D : public Component {
  public:
    float radius = 0.5f;
    Vector2 offset;
    float density = 1.0f;

    // The circle's centre in the world now.
    Vector2 worldCentre() const;
    class Rigidbody2D* attachedRigidbody() const;

    void awake() override;
    void onDestroy() override;

  private:
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // when there is no Rigidbody2D
};

}  // namespace bc
