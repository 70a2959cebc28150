/*
 * Owns the Box2D world, advances it and sweeps circles through it. Each Rigidbody2D asks for the
 * step from its fixedUpdate, and the first request for a given time does the work. A cast gathers
 * candidate fixtures by bounding box, then solves each circle exactly and finds its component
 * through the pointer kept in the fixture's user data.
 */
#include "platform/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace bc {

Physics2D::Physics2D()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))) {}

// Defined here because unique_ptr needs the complete b2World, which the header only
// forward-declares.
Physics2D::~Physics2D() = default;

b2World& Physics2D::world() {
    return *world_;
}

Vector2 Physics2D::gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void Physics2D::setGravity(Vector2 g) {
    world_->SetGravity(b2Vec2(g.x, g.y));
}

void Physics2D::stepTo(double time, float fixedDelta) {
    // With three bodies at time 0.02, the first call steps and the other two return here. The
    // initial -1 lets time 0 step as well.
    if (time <= steppedTo_) return;
    steppedTo_ = time;
    world_->Step(fixedDelta, 8, 3);
}

std::vector<RaycastHit2D> Physics2D::circleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                   float distance) const {
    std::vector<RaycastHit2D> hits;
    const float len = direction.magnitude();
    // A zero direction cannot be normalised. A zero distance is accepted and amounts to an overlap
    // test.
    if (len <= 0 || distance < 0 || radius < 0) return hits;
    const Vector2 dir = direction / len;
    const Vector2 end = origin + dir * distance;

    // Broad phase: every fixture whose box meets the swept circle's box.
    struct Query : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    } query;
    b2AABB box;
    box.lowerBound = b2Vec2(std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius);
    box.upperBound = b2Vec2(std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius);
    world_->QueryAABB(&query, box);

    // Narrow phase, exact for circles: the moving centre against a circle of
    // the two radii summed.
    for (b2Fixture* f : query.found) {
        if (f->GetType() != b2Shape::e_circle) continue;
        auto* collider = reinterpret_cast<CircleCollider2D*>(f->GetUserData().pointer);
        if (!collider) continue;
        const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
        const b2Vec2 c = f->GetBody()->GetWorldPoint(circle->m_p);
        const Vector2 centre(c.x, c.y);
        const float reach = radius + circle->m_radius;
        const Vector2 m = origin - centre;
        const float b = Vector2::dot(m, dir);
        const float cc = Vector2::dot(m, m) - reach * reach;
        float t;
        if (cc <= 0) {
            t = 0;  // overlapping at the start
        } else {
            // Solves |m + dir * t| = reach for the smaller root. Casting radius 1 from (0,0) along
            // +x at a radius 1 circle centred on (5,0): b = -5, cc = 25 - 4 = 21, disc = 4, so t =
            // 5 - 2 = 3 and the hit point is (4,0). A positive b means moving away; a negative
            // disc means passing wide.
            const float disc = b * b - cc;
            if (b > 0 || disc < 0) continue;
            t = -b - std::sqrt(disc);
            if (t > distance) continue;
        }
        const Vector2 at = origin + dir * t;
        Vector2 normal = at - centre;
        const float n = normal.magnitude();
        // When the two centres coincide there is no direction between them, so the normal faces
        // back along the cast.
        normal = n > 0 ? normal / n : -dir;
        RaycastHit2D hit;
        hit.collider = collider;
        hit.rigidbody = collider->attachedRigidbody();
        hit.point = centre + normal * circle->m_radius;
        hit.normal = normal;
        hit.distance = t;
        hit.fraction = distance > 0 ? t / distance : 0;
        hits.push_back(hit);
    }
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace bc
