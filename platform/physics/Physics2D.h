#pragma once
// 2D physics on Box2D: a world (the Physics2D service) of rigid bodies with
// circle colliders, stepped with the engine's fixed steps, and the queries the
// app makes of it. World units are the scene's; +y is up.
//
//   auto hits = engine.services().get<Physics2D>().circleCastAll(from, 10, dir, 300);
//   for (auto& h : hits) if (h.rigidbody) h.rigidbody->addForceAtPosition(force, h.point);

#include <memory>
#include <vector>

#include "platform/math/Vector2.h"

class b2World;

namespace bc {

class Rigidbody2D;
class CircleCollider2D;

struct RaycastHit2D {
    CircleCollider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // the collider's body
    Vector2 point;                     // where the cast circle first touches it
    Vector2 normal;                    // the collider's surface normal there
    float distance = 0;                // along the cast
    float fraction = 0;                // distance / the cast's length
};

class Physics2D {
  public:
    Physics2D();
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    Vector2 gravity() const;
    void setGravity(Vector2 g);

    // Every collider a circle of `radius` meets when moved from `origin` along
    // `direction` (normalised here) over `distance`, nearest first. Colliders
    // the circle overlaps at the start are hits at distance 0.
    std::vector<RaycastHit2D> circleCastAll(Vector2 origin, float radius, Vector2 direction,
                                            float distance) const;

    // Advances the world to fixed time `time` (one step per fixed step;
    // repeated calls for the same step do nothing). Bodies call it.
    void stepTo(double time, float fixedDelta);

    b2World& world();

  private:
    std::unique_ptr<b2World> world_;
    double steppedTo_ = -1;
};

}  // namespace bc
