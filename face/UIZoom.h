#pragma once
// Framing by hand: a pinch inside a horizontal band of the screen zooms this
// object (0.5 to 5 a side, at most 0.04 a frame), the wheel zooms it between
// its starting scale and maxZoom times that, and while the pointer is held
// two fingers turn `imgrotacion` toward the first finger's angle and one
// finger drags it. Three button operations turn, reset and restore it.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/math/Vector3.h"
#include "platform/ui/PointerHandlers.h"

namespace bc {

class UIZoom : public Component, public ScrollHandler {
  public:
    Vector3 initialScale;
    float zoomSpeed = 0.1f;
    float maxZoom = 10.0f;
    float perspectiveZoomSpeed = 0.1f;
    float rotationActual = 0.0f;
    std::weak_ptr<GameObject> imgrotacion;  // scene field
    float speed = 50.0f;
    bool isMousePressed = false;

    static constexpr float kPasoMaximo = 0.04f;
    static constexpr float kEscalaMinima = 0.5f;
    static constexpr float kEscalaMaxima = 5.0f;

    void RotateImage();
    void RestRotation();
    void RotationChangeCheck();
    Vector3 ClampDesiredScale(Vector3 desiredScale) const;

    void awake() override;
    void start() override;
    void update() override;
    void onScroll(const PointerEvent& e) override;
};

}  // namespace bc
