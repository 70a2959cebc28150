/*
 * Works out where a graphic lands on the screen and whether a point hits it. contains() takes its
 * corners from screenQuad() and goes by the signs of cross products.
 */
#include "platform/ui/Graphic.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace bc {

namespace {
// Cross product of b - a and p - a: positive with p left of the line from a to b, negative right
// of it. For a (0,0), b (0,2), p (1,0) it is 0*0 - 2*1 = -2.
float side(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}
}  // namespace

RectTransform* Graphic::rectTransform() const {
    return getComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    RectTransform* r = rectTransform();
    return r ? r->canvas() : nullptr;
}

void Graphic::awake() {
    ensureRectTransform(gameObject());
}

bool Graphic::screenQuad(const Canvas& canvas, ScreenQuad& out) const {
    RectTransform* r = rectTransform();
    if (!r) return false;
    out = canvas.toScreenQuad(r->worldCorners());
    return true;
}

bool Graphic::contains(const Canvas& canvas, Vector2 p) const {
    ScreenQuad q;
    if (!screenQuad(canvas, q)) return false;
    // With all corners at one point every side() is 0, so any p would pass the sign tests below.
    if (std::fabs(side(q.bottomLeft, q.topLeft, q.bottomRight)) < 1e-6f) return false;  // no area
    // Inside a convex quad: on the same side of all four edges, either winding.
    float s0 = side(q.bottomLeft, q.topLeft, p), s1 = side(q.topLeft, q.topRight, p);
    float s2 = side(q.topRight, q.bottomRight, p), s3 = side(q.bottomRight, q.bottomLeft, p);
    bool allNonNegative = s0 >= 0 && s1 >= 0 && s2 >= 0 && s3 >= 0;
    bool allNonPositive = s0 <= 0 && s1 <= 0 && s2 <= 0 && s3 <= 0;
    return allNonNegative || allNonPositive;
}

}  // namespace bc
