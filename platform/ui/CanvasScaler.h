#pragma once
// Scales a root canvas on the same object: a constant factor, or the screen
// size against a reference resolution.

#include <cmath>

#include "platform/engine/Component.h"
#include "platform/math/Vector2.h"

namespace bc {

class CanvasScaler : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode {
        MatchWidthOrHeight,  // blends the width and height ratios (in log space) by
                             // matchWidthOrHeight
        Expand,              // the smaller ratio: the whole reference area stays on screen
        Shrink,              // the larger ratio
    };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;  // for ConstantPixelSize
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;  // 0: match the width, 1: match the height

    // Canvas units are screen pixels divided by this.
    float scaleFor(Vector2 screen) const {
        if (uiScaleMode == ScaleMode::ConstantPixelSize)
            return scaleFactor > 0 ? scaleFactor : 1.0f;
        if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(screen.x > 0) ||
            !(screen.y > 0)) {
            return 1.0f;
        }
        float rx = screen.x / referenceResolution.x, ry = screen.y / referenceResolution.y;
        switch (screenMatchMode) {
            case ScreenMatchMode::Expand:
                return rx < ry ? rx : ry;
            case ScreenMatchMode::Shrink:
                return rx > ry ? rx : ry;
            default: {
                float t =
                    matchWidthOrHeight < 0 ? 0 : (matchWidthOrHeight > 1 ? 1 : matchWidthOrHeight);
                float logW = std::log2(rx), logH = std::log2(ry);
                return std::exp2(logW + (logH - logW) * t);
            }
        }
    }
};

}  // namespace bc
