#pragma once
// A UI image: a sprite stretched over the rectangle and tinted by the colour,
// or, with no sprite, the rectangle filled with the colour. A corner radius
// rounds the corners of either (the app's rounded buttons and panels).

#include <memory>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace bc {

class Image : public Graphic {
  public:
    std::shared_ptr<Sprite> sprite;
    // Fit the sprite inside the rectangle at its own aspect ratio (placed by the pivot).
    bool preserveAspect = false;
    float cornerRadius = 0.0f;  // canvas units

    // Sizes the rectangle to the sprite's pixels (at 100 pixels per unit).
    void setNativeSize();

    void draw(Painter& painter, const Canvas& canvas) override;
};

}  // namespace bc
