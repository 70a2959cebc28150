/*
 * Zooms the photo by scaling a pivot object above it, while panning moves the photo itself.
 * update() tracks the pointer, handles the one-finger pan and the double tap, and passes
 * two-finger input to checkForMultiTouch(), which picks the new scale and calls
 * scaleFromPosition(). The pivot's local scale is the zoom level that the other methods read, and
 * limited() derives the pan range from it. start() must have created the pivot first; until then
 * update() and reset() do nothing.
 */
#include "face/PinchZoomImgSelector.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace bc {

namespace {

// Without a main camera, screen coordinates are returned unchanged as world coordinates.
Vector3 aMundo(Vector2 screen) {
    Camera* cam = Camera::main();
    return cam ? cam->screenToWorldPoint({screen.x, screen.y, 0}) : Vector3(screen.x, screen.y, 0);
}

}  // namespace

void PinchZoomImgSelector::start() {
    Transform* parent = transform().parent();
    parentObject = &engine().createObject("ParentObject", parent ? &parent->gameObject() : nullptr);
    const Vector3 p = transform().position();
    // The pivot starts at the photo's position mirrored in x and y; reset() rebuilds the same
    // placement from originalPos.
    parentObject->transform().setPosition({-p.x, -p.y, p.z});
    transform().setParent(&parentObject->transform(), true);
    const Vector2 screen = Camera::screenSize();
    const Vector3 corner = aMundo(screen);
    // World position of the screen's far corner; limited() uses it as the half-extent of the view.
    ScreenSize = {corner.x, corner.y};
    originalPos = transform().position();
    isMousePressed = false;
}

Vector3 PinchZoomImgSelector::pivotScale() const {
    return parentObject ? parentObject->transform().localScale() : Vector3(1, 1, 1);
}

// Inside the zoomed area; tested max first, so below scale 1 it ends at -L.
Vector3 PinchZoomImgSelector::limited(Vector3 p) const {
    const Vector3 s = pivotScale();
    // With a corner at x = 5 and scale 3 the photo may move 10 units either way; at scale 1 the
    // range is zero.
    const float lx = ScreenSize.x * (s.x - 1), ly = ScreenSize.y * (s.y - 1);
    if (p.x > lx) p.x = lx;
    if (p.x < -lx) p.x = -lx;
    if (p.y > ly) p.y = ly;
    if (p.y < -ly) p.y = -ly;
    return p;
}

void PinchZoomImgSelector::reset() {
    if (!parentObject) return;
    parentObject->transform().setLocalScale({1, 1, 1});
    // The pivot goes first because moving it carries the photo along; the photo's own position is
    // set last so that it holds.
    parentObject->transform().setPosition({-originalPos.x, -originalPos.y, originalPos.z});
    transform().setPosition(originalPos);
}

void PinchZoomImgSelector::update() {
    if (!parentObject) return;
    const Input& input = engine().services().get<Input>();
    bool pan = true;
    if (input.pointer().pressedThisFrame) isMousePressed = true;
    if (input.pointer().releasedThisFrame) {
        isMousePressed = false;
        pan = false;
    }
    if (!isMousePressed) pan = false;
    const Vector3 s = pivotScale();
    if (pan && input.touchCount() == 1) {
        const Touch t0 = input.touch(0);
        if (t0.phase == TouchPhase::Moved && (s.x > MIN_SCALE || s.y > MIN_SCALE)) {
            const Vector3 here = transform().position();
            // Pixels become world units at a fixed 0.05: a 40-pixel move shifts the photo by 2
            // units, whatever the zoom.
            Vector3 p = here + Vector3(t0.deltaPosition.x * 0.05f, t0.deltaPosition.y * 0.05f, 0);
            p = limited(p);
            transform().setPosition({p.x, p.y, here.z});
            checkForMultiTouch();
            return;
        }
    }
    if (input.touchCount() == 1) {
        const Touch t0 = input.touch(0);
        if (t0.phase == TouchPhase::Began && t0.tapCount == 2) reset();
    }
    checkForMultiTouch();
}

void PinchZoomImgSelector::checkForMultiTouch() {
    const Input& input = engine().services().get<Input>();
    // Exactly two touches are needed, so a third finger suspends zooming.
    if (input.touchCount() != 2 || !parentObject) return;
    const Touch t0 = input.touch(0), t1 = input.touch(1);
    const Vector3 s = pivotScale();
    if (t0.phase == TouchPhase::Moved && t1.phase == TouchPhase::Moved) {
        const Vector3 mid = aMundo({(t0.position.x + t1.position.x) * 0.5f, (t0.position.y + t1.position.y) * 0.5f});
        midPoint = {mid.x, mid.y};
        curDist = t0.position - t1.position;
        // Subtracting each finger's delta gives last frame's positions, so no touch history has to
        // be stored.
        prevDist = (t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition);
        const float change = curDist.magnitude() - prevDist.magnitude();
        // Only the sign of the change counts, not its size: fingers spreading from 200 to 230
        // pixels take scale 1 to 1.1. std::min stops the last step at the limit, so 19.95 becomes
        // 20.
        if (change > 0 && s.x < MAXSCALE && s.y < MAXSCALE) {
            scaleFromPosition({std::min(s.x + scale_factor, MAXSCALE), std::min(s.y + scale_factor, MAXSCALE), 1},
                              {midPoint.x, midPoint.y, 0});
        } else if (change < 0 && s.x > MIN_SCALE && s.y > MIN_SCALE) {
            scaleFromPosition({std::max(s.x - scale_factor, MIN_SCALE), std::max(s.y - scale_factor, MIN_SCALE), 1},
                              {midPoint.x, midPoint.y, 0});
        }
        return;
    }
    const auto lifted = [](TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; };
    if (lifted(t0.phase) || lifted(t1.phase)) {
        if (s.x < 1 || s.y < 1) {
            reset();
        } else {
            transform().setPosition(limited(transform().position()));
        }
    }
}

void PinchZoomImgSelector::scaleFromPosition(Vector3 scale, Vector3 from) {
    Transform& pivot = parentObject->transform();
    if (!(from == prevPos)) {
        const Vector3 before = pivot.position();
        pivot.setPosition(from);
        const Vector3 d = pivot.position() - before;
        const Vector3 s = pivot.localScale();
        const Vector3 local = transform().localPosition();
        // Moving the pivot would drag the photo with it, so the shift is taken back in the pivot's
        // local units: 4 world units at scale 2 are 2 local ones. The new scale then grows around
        // the pinch point.
        transform().setLocalPosition({local.x - d.x / s.x, local.y - d.y / s.y, transform().position().z});
    }
    pivot.setLocalScale(scale);
    prevPos = from;
}

void PinchZoomImgSelector::RotateImage() {
    // Each call adds a quarter turn to the current one; reset() does not undo it.
    transform().rotate(Vector3(0, 0, 1), -90.0f);
}

}  // namespace bc
