/*
 * Finds the active cameras and converts points between world, viewport and screen space. The
 * screen conversions rest on pixelRect(), which scales the camera's fractional rect by
 * screenSize(); nothing is cached, so a resize shows in the next call. World and screen points
 * meet in viewport space, and z carries the depth in world units unchanged through each step.
 * screenPointToRay() runs the screen-to-world path once or twice to get its line.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"

namespace bc {
namespace {

constexpr float kDefaultScreenWidth = 1080.0f;
constexpr float kDefaultScreenHeight = 1920.0f;

// A divisor that is never exactly zero, keeping its sign.
inline float nonZero(float v) {
    // Only an exact zero is replaced: 0 / 1e-20 gives 0 rather than NaN, and 5 / 1e-20 gives 5e20,
    // still finite in a float.
    if (v == 0.0f) return 1e-20f;
    return v;
}

}  // namespace

Camera* Camera::main() {
    Engine* engine = Engine::current();
    if (!engine) return nullptr;
    for (GameObject* o : engine->findGameObjectsWithTag("MainCamera")) {
        // A tagged object whose cameras are all disabled is passed over and the search goes on to
        // the next one.
        for (Camera* c : o->getComponents<Camera>()) {
            if (c->enabled()) return c;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    Engine* engine = Engine::current();
    if (!engine) return out;
    for (Camera* c : engine->findObjectsOfType<Camera>()) {
        if (c->enabled()) out.push_back(c);
    }
    // The sort must be stable: cameras of equal depth keep the order in which the engine listed
    // them.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Vector2 Camera::screenSize() {
    if (Engine* engine = Engine::current()) {
        if (Screen* screen = engine->services().find<Screen>()) {
            return {static_cast<float>(screen->width()), static_cast<float>(screen->height())};
        }
    }
    return {kDefaultScreenWidth, kDefaultScreenHeight};
}

Rect Camera::pixelRect() const {
    Vector2 s = screenSize();
    float x0 = std::clamp(rect.x * s.x, 0.0f, s.x), y0 = std::clamp(rect.y * s.y, 0.0f, s.y);
    // The far edge is clamped on its own, not the width. With rect.x = -0.25 and rect.width = 0.5
    // on a 1080 pixel screen, the edges -270 and 270 become 0 and 270, so the width is 270, not
    // 540.
    float x1 = std::clamp((rect.x + rect.width) * s.x, 0.0f, s.x);
    float y1 = std::clamp((rect.y + rect.height) * s.y, 0.0f, s.y);
    // A negative width or height collapses to zero size here instead of giving an inverted
    // rectangle.
    return Rect::minMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    Rect r = pixelRect();
    // A viewport with no height counts as square, which avoids a division by zero.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::worldToCamera(transform().position(), transform().rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect();
        return Matrix4x4::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::worldToViewportPoint(const Vector3& world) const {
    // In the camera's own axes (x right, y up, z forward); z is the depth.
    Vector3 local = transform().rotation().inverse() * (world - transform().position());
    // Half the view's height at the point's own depth. With a field of view of 90 and z = 10 it is
    // 10, so a local y of 5 lands at 0.75. Behind a perspective camera z is negative and mirrors x
    // and y about the centre, so callers must check the sign of z.
    float halfHeight =
        orthographic ? orthographicSize : std::tan(deg2rad(fieldOfView) * 0.5f) * nonZero(local.z);
    float halfWidth = halfHeight * aspect();
    return {local.x / nonZero(halfWidth) * 0.5f + 0.5f, local.y / nonZero(halfHeight) * 0.5f + 0.5f,
            local.z};
}

Vector3 Camera::viewportToWorldPoint(const Vector3& viewport) const {
    float depth = viewport.z;
    // Inverse of worldToViewportPoint(). In perspective a depth of 0 shrinks the view to a point,
    // so any x and y give the camera's position.
    float halfHeight =
        orthographic ? orthographicSize : std::tan(deg2rad(fieldOfView) * 0.5f) * depth;
    float halfWidth = halfHeight * aspect();
    Vector3 local((viewport.x * 2.0f - 1.0f) * halfWidth, (viewport.y * 2.0f - 1.0f) * halfHeight,
                  depth);
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::screenToViewportPoint(const Vector3& screen) const {
    Rect r = pixelRect();
    return {(screen.x - r.x) / nonZero(r.width), (screen.y - r.y) / nonZero(r.height), screen.z};
}

Vector3 Camera::viewportToScreenPoint(const Vector3& viewport) const {
    Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::worldToScreenPoint(const Vector3& world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

Vector3 Camera::screenToWorldPoint(const Vector3& screen) const {
    return viewportToWorldPoint(screenToViewportPoint(screen));
}

Ray Camera::screenPointToRay(const Vector3& screen) const {
    Vector3 nearPoint = screenToWorldPoint(Vector3(screen.x, screen.y, nearClipPlane));
    if (orthographic) return {nearPoint, transform().forward()};
    // A second point at the same pixel but on the far plane gives the perspective direction. The
    // two planes must differ, or the difference has no direction.
    Vector3 farPoint = screenToWorldPoint(Vector3(screen.x, screen.y, farClipPlane));
    return {nearPoint, (farPoint - nearPoint).normalized()};
}

}  // namespace bc
