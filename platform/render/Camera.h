#pragma once
// A camera: a component that draws the world as seen from its object's
// transform (looking down its +Z, +Y up). Cameras draw in order of depth
// (lowest first); the renderer then draws screen-space canvases on top.
//
// Screen points are pixels, origin bottom-left, with z the distance in world
// units in front of the camera (along its forward axis).

#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Color.h"
#include "platform/render/Rect.h"

namespace bc {

enum class CameraClearFlags {
    Skybox,      // there is no sky here: cleared like SolidColor
    SolidColor,  // the viewport is filled with backgroundColor (alpha ignored)
    Depth,       // draws over what earlier cameras drew
    Nothing,
};

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
  public:
    // The first active, enabled camera on an object tagged "MainCamera", in
    // creation order; null when there is none (or no running engine).
    static Camera* main();
    // Active, enabled cameras in drawing order (depth, then creation order).
    static std::vector<Camera*> allCameras();

    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 1.0f};
    // The viewport, in fractions of the screen.
    Rect rect{0, 0, 1, 1};

    // The viewport in screen pixels, kept inside the screen.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // The screen this camera draws to: the engine's Screen service, else 1080x1920.
    static Vector2 screenSize();

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 worldToScreenPoint(const Vector3& world) const;
    Vector3 screenToWorldPoint(const Vector3& screen) const;
    // Viewport points: (0, 0) bottom-left to (1, 1) top-right of the viewport; z as above.
    Vector3 worldToViewportPoint(const Vector3& world) const;
    Vector3 viewportToWorldPoint(const Vector3& viewport) const;
    Vector3 screenToViewportPoint(const Vector3& screen) const;
    Vector3 viewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the screen point.
    Ray screenPointToRay(const Vector3& screen) const;
};

}  // namespace bc
