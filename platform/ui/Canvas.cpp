/*
 * Sizes and places a root canvas from the screen or its camera, settles the rectangles below it,
 * then lists and draws its graphics. Drawing goes through layout first, because the graphics'
 * positions follow from the root's size and scale. Nested canvases leave placement and drawing to
 * their root, and point conversion also asks the root which camera applies. A free function gives
 * the order of the root canvases themselves.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"

namespace bc {

namespace {

void collectGraphics(GameObject& o, std::vector<Graphic*>& out) {
    // An inactive or dying object cuts off its whole subtree, while a disabled graphic below skips
    // only itself: its children are still visited.
    if (!o.activeInHierarchy() || o.destroying()) return;
    for (Graphic* g : o.getComponents<Graphic>()) {
        if (g->enabled()) out.push_back(g);
    }
    const Transform& t = o.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) collectGraphics(t.child(i).gameObject(), out);
}

}  // namespace

Camera* Canvas::worldCamera() const {
    return camera_.lock().get();
}

void Canvas::setWorldCamera(Camera* camera) {
    camera_ = camera ? camera->handle<Camera>() : std::weak_ptr<Camera>();
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (t->gameObject().getComponent<Canvas>()) return false;
    }
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        // Keeps overwriting root on the way up, so the outermost canvas wins.
        if (Canvas* c = t->gameObject().getComponent<Canvas>()) root = c;
    }
    return root;
}

float Canvas::scaleFactor() const {
    CanvasScaler* scaler = getComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1.0f;
    Vector2 screen = Camera::screenSize();
    if (drawnByCamera()) {
        // A camera may cover only part of the screen, so its own pixel rectangle is what gets
        // scaled against.
        Rect r = worldCamera()->pixelRect();
        screen = r.size();
    }
    return scaler->scaleFor(screen);
}

bool Canvas::drawnByCamera() const {
    return renderMode == RenderMode::ScreenSpaceCamera && worldCamera() != nullptr;
}

void Canvas::awake() {
    rect_ = &ensureRectTransform(gameObject());
    refresh();
}

void Canvas::onDestroy() {
    RectTransform* r = getComponent<RectTransform>();
    // Lets go of the rectangle, which may outlive this canvas and would otherwise keep a pointer
    // to it.
    if (r && r->drivenBy_ == this) r->drivenBy_ = nullptr;
}

void Canvas::refresh() {
    // Looked up again each time, since the component may have been added or removed since the last
    // refresh.
    rect_ = getComponent<RectTransform>();
    if (!rect_) return;
    if (!isRootCanvas()) {
        // A canvas that was a root and has been moved under another gives up control of its
        // rectangle.
        if (rect_->drivenBy_ == this) rect_->drivenBy_ = nullptr;
        return;
    }
    rect_->drivenBy_ = this;
    rect_->anchorMin_ = rect_->anchorMax_ = Vector2::zero();
    rect_->pivot_ = {0.5f, 0.5f};
    const float s = scaleFactor();
    Transform& t = transform();
    if (drawnByCamera()) {
        Camera& cam = *worldCamera();
        Rect pr = cam.pixelRect();
        float unitsHigh = pr.height / s;
        // The height the camera sees: twice the half-height when orthographic, or the width of the
        // view cone's opening at planeDistance, 2 * d * tan(fov / 2), in perspective.
        float worldHigh = cam.orthographic
                              ? 2.0f * cam.orthographicSize
                              : 2.0f * planeDistance * std::tan(deg2rad(cam.fieldOfView) * 0.5f);
        // World units per canvas unit. With a 1080 pixel high view, s = 2 and orthographicSize 5,
        // the canvas is 540 units high, the view 10, and k = 10 / 540, about 0.0185.
        float k = unitsHigh > 0 ? worldHigh / unitsHigh : 1.0f;
        rect_->sizeDelta_ = {pr.width / s, unitsHigh};
        Transform& ct = cam.transform();
        t.setPosition(ct.position() + ct.forward() * planeDistance);
        t.setRotation(ct.rotation());
        t.setLocalScale({k, k, k});
    } else {
        Vector2 screen = Camera::screenSize();
        rect_->sizeDelta_ = {screen.x / s, screen.y / s};
        // The pivot is the centre, so half the screen puts the bottom-left corner at the origin.
        // For 800 x 600 and s = 2 the size is 400 x 300, scaled by 2 around (400, 300).
        t.setPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
        t.setRotation(Quaternion::identity());
        t.setLocalScale({s, s, s});
    }
}

void Canvas::layout() {
    refresh();
    std::vector<RectTransform*> all;
    std::vector<GameObject*> stack{&gameObject()};
    // Parents before children, so each sees its parent's rectangle settled.
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (RectTransform* r = o->getComponent<RectTransform>()) r->syncSelf();
        const Transform& tr = o->transform();
        // Pushed last to first, so the stack hands the children back in sibling order.
        for (std::size_t i = tr.childCount(); i-- > 0;) stack.push_back(&tr.child(i).gameObject());
    }
}

std::vector<Graphic*> Canvas::graphicsInOrder() {
    std::vector<Graphic*> out;
    collectGraphics(gameObject(), out);
    return out;
}

Vector3 Canvas::worldToScreenPoint(const Vector3& world) const {
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    if (root->drawnByCamera()) return root->worldCamera()->worldToScreenPoint(world);
    return world;
}

ScreenQuad Canvas::toScreenQuad(const RectTransform::Corners& w) const {
    auto s = [&](const Vector3& v) { return Vector2(worldToScreenPoint(v)); };
    return {s(w[0]), s(w[1]), s(w[2]), s(w[3])};
}

Camera* Canvas::layerCamera() const {
    return drawnByCamera() ? worldCamera() : nullptr;
}

void Canvas::drawLayer(Painter& painter) {
    if (!isRootCanvas()) return;  // drawn with its root
    layout();
    for (Graphic* g : graphicsInOrder()) g->draw(painter, *this);
}

std::vector<Canvas*> canvasesInDrawingOrder(Engine& engine) {
    std::vector<Canvas*> roots;
    for (Canvas* c : engine.findObjectsOfType<Canvas>()) {
        if (c->enabled() && c->isRootCanvas()) roots.push_back(c);
    }
    // Stable, so canvases with an equal sortingOrder keep the order the engine listed them in.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    std::vector<Canvas*> out;
    // Goes camera by camera, so sortingOrder only ranks canvases that share a camera. One whose
    // camera is not in allCameras() lands in neither group.
    for (Camera* cam : Camera::allCameras()) {
        for (Canvas* c : roots) {
            if (c->drawnByCamera() && c->worldCamera() == cam) out.push_back(c);
        }
    }
    for (Canvas* c : roots) {
        if (!c->layerCamera()) out.push_back(c);
    }
    return out;
}

}  // namespace bc
