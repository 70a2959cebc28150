#pragma once
// Framing by hand through a pivot: a pinch zooms the photo about the pinch's
// mid-point (0.3 to 20, 0.1 a frame), one finger pans it within the zoomed
// area, a double tap resets it, and a pinch that ends below scale 1 snaps it
// back. The photo is re-parented once, when this starts, under the pivot
// object "ParentObject".

#include <memory>

#include "platform/engine/Component.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace bc {

class PinchZoomImgSelector : public Component {
  public:
    float scale_factor = 0.1f;
    float MAXSCALE = 20.0f;
    float MIN_SCALE = 0.3f;
    bool isMousePressed = false;
    Vector2 prevDist, curDist;
    Vector2 midPoint;
    Vector2 ScreenSize;
    Vector3 originalPos;
    GameObject* parentObject = nullptr;
    // The last pinch mid-point, shared by every instance for the whole run.
    static inline Vector3 prevPos{0, 0, 0};

    void RotateImage();
    void checkForMultiTouch();
    void scaleFromPosition(Vector3 scale, Vector3 fromPos);

    void start() override;
    void update() override;

  private:
    Vector3 pivotScale() const;
    Vector3 limited(Vector3 p) const;
    void reset();
};

}  // namespace bc
