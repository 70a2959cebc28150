/*
 * Turns touch gestures into changes of the photo's transform and into pushes on physics bodies.
 * The recognizers made in start() belong to this component, and each reports to its own callback
 * here. Pan, pinch and rotation act while their gesture is executing and apply a change to the
 * transform as it stands, so they can run together in one frame. The swipe acts once, when it
 * ends, and works in world space through the main camera.
 */
#include "face/MoverRotarEscalar.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace bc {

// Looks only at the start of the name, and case matters: "PassThroughPanel" gives No,
// "NoPassButton" gives Yes. Other names get NoAnswer, which leaves the decision to the hub.
CaptureAnswer MoverRotarEscalar::CaptureGestureHandler(GameObject& obj) {
    const std::string_view name = obj.name();
    if (name.starts_with("PassThrough")) return CaptureAnswer::No;
    if (name.starts_with("NoPass")) return CaptureAnswer::Yes;
    return CaptureAnswer::NoAnswer;
}

void MoverRotarEscalar::start() {
    if (auto img = Imagen.lock()) rectTransform = img->getComponent<RectTransform>();
    auto& hub = engine().services().get<GestureHub>();
    // Wraps a member callback with a weak handle, so a recognizer that fires after this component
    // is gone does nothing, and one that fires while it is disabled is ignored.
    auto bind = [this](void (MoverRotarEscalar::*fn)(GestureRecognizer&)) {
        std::weak_ptr<MoverRotarEscalar> self = handle<MoverRotarEscalar>();
        return [self, fn](GestureRecognizer& g) {
            if (auto me = self.lock(); me && me->isActiveAndEnabled()) ((*me).*fn)(g);
        };
    };
    swipeGesture = std::make_shared<SwipeGestureRecognizer>();
    swipeGesture->direction = SwipeDirection::Any;
    swipeGesture->directionThreshold = 1.0f;
    swipeGesture->stateUpdated = bind(&MoverRotarEscalar::SwipeGestureCallback);
    hub.addGesture(swipeGesture);
    panGesture = std::make_shared<PanGestureRecognizer>();
    panGesture->minimumNumberOfTouchesToTrack = 1;
    panGesture->stateUpdated = bind(&MoverRotarEscalar::PanGestureCallback);
    hub.addGesture(panGesture);
    scaleGesture = std::make_shared<ScaleGestureRecognizer>();
    scaleGesture->stateUpdated = bind(&MoverRotarEscalar::ScaleGestureCallback);
    hub.addGesture(scaleGesture);
    rotateGesture = std::make_shared<RotateGestureRecognizer>();
    rotateGesture->stateUpdated = bind(&MoverRotarEscalar::RotateGestureCallback);
    hub.addGesture(rotateGesture);
    // Pan, pinch and rotation are allowed in pairs, so two fingers can move, scale and turn the
    // photo at once. The swipe is in none of these pairs.
    panGesture->allowSimultaneousExecution(*scaleGesture);
    panGesture->allowSimultaneousExecution(*rotateGesture);
    scaleGesture->allowSimultaneousExecution(*rotateGesture);
    hub.captureGestureHandler = &MoverRotarEscalar::CaptureGestureHandler;
}

void MoverRotarEscalar::onDestroy() {
    // The recognizers go with this component; the hub only holds them weakly.
    swipeGesture.reset();
    panGesture.reset();
    scaleGesture.reset();
    rotateGesture.reset();
}

void MoverRotarEscalar::PanGestureCallback(GestureRecognizer& gesture) {
    if (gesture.state() != GestureState::Executing) return;
    auto img = Imagen.lock();
    if (!img) return;
    auto& pan = static_cast<PanGestureRecognizer&>(gesture);
    float dx = pan.deltaX(), dy = pan.deltaY();
    // With two or more touches both deltas are divided: a drag of 50 moves the photo by 2 instead
    // of 50.
    if (pan.trackedTouchCount() >= 2) dx /= kFrenoDosDedos, dy /= kFrenoDosDedos;
    const Vector3 p = img->transform().position();
    img->transform().setPosition({p.x + dx, p.y + dy, p.z});
}

void MoverRotarEscalar::ScaleGestureCallback(GestureRecognizer& gesture) {
    if (gesture.state() != GestureState::Executing || gesture.trackedTouchCount() < 2) return;
    auto img = Imagen.lock();
    if (!img) return;
    // The factor multiplies the current scale, so successive steps compound: 1.02 twice gives
    // 1.0404. No limit is applied here.
    const float k = static_cast<ScaleGestureRecognizer&>(gesture).scaleMultiplier();
    img->transform().setLocalScale(img->transform().localScale() * k);
}

void MoverRotarEscalar::RotateGestureCallback(GestureRecognizer& gesture) {
    if (gesture.state() != GestureState::Executing || !rectTransform) return;
    // 57.29578 is 180/pi: a delta of 0.1 radians turns the photo by about 5.73 degrees.
    const float degrees = static_cast<RotateGestureRecognizer&>(gesture).rotationRadiansDelta() * 57.29578f;
    rectTransform->transform().rotate(Vector3(0, 0, 1), degrees, Space::Self);
}

void MoverRotarEscalar::SwipeGestureCallback(GestureRecognizer& gesture) {
    if (gesture.state() != GestureState::Ended) return;
    auto& swipe = static_cast<SwipeGestureRecognizer&>(gesture);
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vector3 start = cam->screenToWorldPoint({swipe.startFocus().x, swipe.startFocus().y, 0});
    const Vector3 end = cam->screenToWorldPoint({swipe.focus().x, swipe.focus().y, 0});
    const float distance = (end - start).magnitude();
    // Ends are stored in pairs and the list is cut to the newest four, so it holds the last two
    // swipes, even when there is no physics service.
    swipeLines.push_back({start.x, start.y, 0});
    swipeLines.push_back({end.x, end.y, 0});
    while (swipeLines.size() > 4) swipeLines.erase(swipeLines.begin());
    auto* physics = engine().services().find<Physics2D>();
    if (!physics) return;
    const Vector2 dir(end.x - start.x, end.y - start.y);
    auto hits = physics->circleCastAll({start.x, start.y}, kRadioBarrido, dir, distance);
    if (hits.empty()) return;
    // The velocity is converted as if it were a screen point, so the world position of screen
    // point zero is subtracted to cancel the camera's own position.
    const Vector3 a = cam->screenToWorldPoint({swipe.velocityX(), swipe.velocityY(), cam->nearClipPlane});
    const Vector3 b = cam->screenToWorldPoint({0, 0, 0});
    const Vector2 force = Vector2(a.x - b.x, a.y - b.y) * kFuerzaBarrido;
    for (const auto& hit : hits)
        if (hit.rigidbody) hit.rigidbody->addForceAtPosition(force, hit.point);
}

}  // namespace bc
