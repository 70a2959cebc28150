/*
 * Applies two separate zooms to this object, and a turn and a drag to `imgrotacion`. Each update()
 * runs the pinch first, whether or not the pointer counts as held, then follows the button and
 * stops there unless it is down. The wheel arrives through onScroll() and has its own limits,
 * based on the scale saved in awake(). The saved angle `rotationActual` links the button
 * operations: RotateImage() records it, RestRotation() clears it and RotationChangeCheck() puts it
 * back.
 */
#include "face/UIZoom.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace bc {

void UIZoom::awake() {
    // Taken before any zoom, since it is both the wheel's lower limit and the base of its upper
    // one.
    initialScale = transform().localScale();
}

void UIZoom::start() {
    isMousePressed = false;
}

void UIZoom::update() {
    const Input& input = engine().services().get<Input>();
    // 1. Pinch zoom inside the band, its edges computed in whole pixels.
    const int h = static_cast<int>(Camera::screenSize().y);
    const float y = input.pointer().position.y;
    // The divisions are integer ones: for a height of 1000 the pointer's y must lie strictly
    // between 200 and 875.
    if (y > static_cast<float>(h / 5) && y < static_cast<float>(h - h / 8) &&
        input.touchCount() == 2) {
        const Touch t0 = input.touch(0), t1 = input.touch(1);
        const float previous = ((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition)).magnitude();
        const float current = (t0.position - t1.position).magnitude();
        // Spreading fingers make this negative, and subtracting it enlarges the object. A spread
        // of 10 pixels gives -1, cut to -0.04; the cap is reached from a change of 0.4 pixels on.
        const float c = std::clamp((previous - current) * perspectiveZoomSpeed, -kPasoMaximo, kPasoMaximo);
        Vector3 s = transform().localScale() - Vector3(c, c, c);
        s = {std::clamp(s.x, kEscalaMinima, kEscalaMaxima), std::clamp(s.y, kEscalaMinima, kEscalaMaxima),
             std::clamp(s.z, kEscalaMinima, kEscalaMaxima)};
        transform().setLocalScale(s);
    }
    // 2. The primary button.
    if (input.pointer().pressedThisFrame) isMousePressed = true;
    if (input.pointer().releasedThisFrame) {
        isMousePressed = false;
        // Leaving here keeps the release frame from turning or dragging the target.
        return;
    }
    if (!isMousePressed) return;
    auto target = imgrotacion.lock();
    if (!target) return;
    // 3. Two fingers turn the target toward the first finger's angle.
    if (input.touchCount() >= 2) {
        const Touch t0 = input.touch(0);
        if (t0.phase == TouchPhase::Began)
            engine().log().info(std::to_string(t0.position.x) + " y " + std::to_string(t0.position.y));
        if (t0.phase == TouchPhase::Moved) {
            Camera* cam = Camera::main();
            if (!cam) return;
            const Vector3 w = cam->screenToWorldPoint({t0.position.x, t0.position.y, 0});
            // The angle is measured from the world origin, not from the target: a finger at world
            // (1, 1) gives 45 degrees. The default speed of 50 is clamped to 1, which reaches that
            // angle in one step.
            const float angle = std::atan2(w.y, w.x) * 57.29578f;
            target->transform().setRotation(Quaternion::slerp(
                target->transform().rotation(), Quaternion::euler(0, 0, angle), std::clamp(speed, 0.0f, 1.0f)));
        }
        return;
    }
    // 4. One finger drags it; screen pixels taken as world units.
    if (input.touchCount() == 1) {
        const Touch t0 = input.touch(0);
        if (t0.phase == TouchPhase::Moved) target->transform().setPosition({t0.position.x, t0.position.y, 0});
    }
}

void UIZoom::onScroll(const PointerEvent& e) {
    const float k = e.scrollDelta.y * zoomSpeed;
    transform().setLocalScale(ClampDesiredScale(transform().localScale() + Vector3(k, k, k)));
}

Vector3 UIZoom::ClampDesiredScale(Vector3 desired) const {
    // With a starting scale of 1 and maxZoom 10, a wish for 0.8 becomes 1 and one for 12 becomes
    // 10. A pinch may go lower, so the next wheel event lifts the object back to at least its
    // starting scale.
    const Vector3 top = initialScale * maxZoom;
    return {std::min(top.x, std::max(initialScale.x, desired.x)),
            std::min(top.y, std::max(initialScale.y, desired.y)),
            std::min(top.z, std::max(initialScale.z, desired.z))};
}

void UIZoom::RotateImage() {
    transform().rotate(Vector3(0, 0, 1), -90.0f);
    rotationActual = transform().localEulerAngles().z;
}

void UIZoom::RestRotation() {
    transform().setLocalScale({1, 1, 1});
    transform().setLocalPosition({0, 0, 0});
    transform().setLocalEulerAngles({0, 0, 0});
    rotationActual = 0;
}

void UIZoom::RotationChangeCheck() {
    // Overwrites any other turn of this object, x and y included, with the last recorded angle.
    transform().setLocalEulerAngles({0, 0, rotationActual});
}

}  // namespace bc
