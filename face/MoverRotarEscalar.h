#pragma once
// Framing by the gesture recognizers: a pan moves the photo (one finger at
// full speed, two or more at 1/25), a pinch scales it, two fingers turn it,
// and a swipe pushes the 2D physics bodies it crosses. Touches on objects
// named "PassThrough..." pass through to the gestures; "NoPass..." objects
// keep them.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/gestures/GestureHub.h"
#include "platform/math/Vector3.h"

namespace bc {

class RectTransform;

class MoverRotarEscalar : public Component {
  public:
    std::weak_ptr<GameObject> Imagen;  // scene field: the photo
    RectTransform* rectTransform = nullptr;
    std::shared_ptr<SwipeGestureRecognizer> swipeGesture;
    std::shared_ptr<PanGestureRecognizer> panGesture;
    std::shared_ptr<ScaleGestureRecognizer> scaleGesture;
    std::shared_ptr<RotateGestureRecognizer> rotateGesture;
    std::vector<Vector3> swipeLines;

    static constexpr float kFrenoDosDedos = 25.0f;
    static constexpr float kRadioBarrido = 10.0f;
    static constexpr float kFuerzaBarrido = 500.0f;

    static CaptureAnswer CaptureGestureHandler(GameObject& obj);

    void SwipeGestureCallback(GestureRecognizer& gesture);
    void PanGestureCallback(GestureRecognizer& gesture);
    void ScaleGestureCallback(GestureRecognizer& gesture);
    void RotateGestureCallback(GestureRecognizer& gesture);

    void start() override;
    void onDestroy() override;
};

}  // namespace bc
