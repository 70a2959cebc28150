/*
 * Lays rectangles out inside their parents and keeps the Transform's local position and the
 * anchored position in agreement. The applied fields hold what the last sync saw, and syncSelf()
 * compares them with the present values to tell which side moved. Position getters and setters
 * call syncLayout() first. Sizes are not stored: rect() works them out through the parents at each
 * call. A rectangle with drivenBy_ set leaves its layout to that canvas's refresh().
 */
#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace bc {

namespace {
Vector2 lerp2(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
}  // namespace

RectTransform* RectTransform::parentRectTransform() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().getComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    for (Transform* t = &transform(); t; t = t->parent()) {
        if (Canvas* c = t->gameObject().getComponent<Canvas>()) return c;
    }
    return nullptr;
}

Rect RectTransform::parentRect() const {
    RectTransform* p = parentRectTransform();
    return p ? p->rect() : Rect{};
}

Vector2 RectTransform::anchorPoint(const Rect& parent) const {
    // The pivot picks the point between the anchors: parent x from -100, width 200, anchors 0 and
    // 1, pivot 0.25 give -100 + 200 * 0.25 = -50.
    return parent.min() + Vector2::scale(parent.size(), lerp2(anchorMin_, anchorMax_, pivot_));
}

Rect RectTransform::rect() const {
    if (drivenBy_) drivenBy_->refresh();
    Vector2 size = sizeDelta_;
    if (!drivenBy_) {
        Rect parent = parentRect();
        // In a parent 200 wide, anchors 0 and 1 with sizeDelta -20 give 180; pivot 0.5 then puts
        // the left edge at -90.
        size += Vector2::scale(parent.size(), anchorMax_ - anchorMin_);
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::syncSelf() {
    if (drivenBy_) {
        drivenBy_->refresh();
        return;
    }
    Rect parent = parentRect();
    Vector3 lp = transform().localPosition();
    Vector2 local(lp.x, lp.y);
    // Tested before the parent, so a direct move wins even when the parent's rectangle changed as
    // well.
    if (!(local == appliedLocal_)) {
        // The Transform was moved directly: its position is the truth.
        anchored_ = local - anchorPoint(parent);
    } else if (!(parent == appliedParent_)) {
        // With anchors at the right edge and anchored x -10, a centred parent growing from 100 to
        // 200 wide moves local x from 40 to 90.
        local = anchorPoint(parent) + anchored_;
        transform().setLocalPosition({local.x, local.y, lp.z});
    }
    appliedLocal_ = local;
    appliedParent_ = parent;
}

void RectTransform::syncLayout() {
    std::vector<RectTransform*> chain;
    // The chain ends at the first ancestor whose parent has no RectTransform.
    for (RectTransform* r = this; r; r = r->parentRectTransform()) chain.push_back(r);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->syncSelf();
}

Vector2 RectTransform::anchoredPosition() {
    syncLayout();
    return anchored_;
}

void RectTransform::setAnchoredPosition(Vector2 v) {
    syncLayout();
    if (drivenBy_) return;  // a root canvas places itself
    Rect parent = parentRect();
    Vector3 lp = transform().localPosition();
    Vector2 local = anchorPoint(parent) + v;
    transform().setLocalPosition({local.x, local.y, lp.z});
    anchored_ = v;
    // Unless both are recorded, the next sync would take this write for a direct move of the
    // Transform.
    appliedLocal_ = local;
    appliedParent_ = parent;
}

void RectTransform::setAnchorMin(Vector2 v) {
    setAnchors(v, anchorMax_);
}
void RectTransform::setAnchorMax(Vector2 v) {
    setAnchors(anchorMin_, v);
}

void RectTransform::setAnchors(Vector2 min, Vector2 max) {
    // Read before the anchors change, so that a pending move of the Transform is still measured
    // from the old anchor point.
    Vector2 keep = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    setAnchoredPosition(keep);
}

void RectTransform::setPivot(Vector2 v) {
    Vector2 keep = anchoredPosition();
    pivot_ = v;
    setAnchoredPosition(keep);
}

Vector2 RectTransform::offsetMin() {
    return anchoredPosition() - Vector2::scale(sizeDelta_, pivot_);
}
Vector2 RectTransform::offsetMax() {
    return anchoredPosition() + Vector2::scale(sizeDelta_, Vector2::one() - pivot_);
}

// Moves the lower-left edges and leaves the upper-right ones. Width 100, pivot 0.5, anchored 0 has
// edges -50 and 50; setting -30 gives offset 20, width 80 and anchored 10, so edges -30 and 50.
void RectTransform::setOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    setAnchoredPosition(anchored_ + Vector2::scale(offset, Vector2::one() - pivot_));
}

void RectTransform::setOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    setAnchoredPosition(anchored_ + Vector2::scale(offset, pivot_));
}

void RectTransform::setSizeWithCurrentAnchors(RectAxis axis, float size) {
    Rect parent = parentRect();
    if (axis == RectAxis::Horizontal) {
        // In a parent 200 wide with anchors 0 and 1, size 150 stores 150 - 200 = -50.
        sizeDelta_.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
    } else {
        sizeDelta_.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
    }
}

RectTransform::Corners RectTransform::localCorners() const {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMax(), 0), Vector3(r.xMax(), r.yMin(), 0)};
}

RectTransform::Corners RectTransform::worldCorners() {
    syncLayout();
    Corners c = localCorners();
    Matrix4x4 m = transform().localToWorldMatrix();
    for (Vector3& v : c) v = m.multiplyPoint3x4(v);
    return c;
}

RectTransform::Corners RectTransform::getScreenCorners(const Canvas* canvas) {
    Corners c = worldCorners();
    const Canvas* on = canvas ? canvas : this->canvas();
    if (on) {
        for (Vector3& v : c) v = on->worldToScreenPoint(v);
    }
    return c;
}

RectTransform& ensureRectTransform(GameObject& object) {
    if (RectTransform* r = object.getComponent<RectTransform>()) return *r;
    return object.addComponent<RectTransform>();
}

GameObject& createUiObject(Engine& engine, std::string name, GameObject* parent) {
    GameObject& o = engine.createObject(std::move(name), parent);
    o.addComponent<RectTransform>();
    return o;
}

}  // namespace bc
