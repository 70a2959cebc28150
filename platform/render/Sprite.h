#pragma once
// A sprite: a rectangle of a texture with a pivot and a scale to world units,
// what sprite renderers and UI images draw. Sprites share their texture.

#include <memory>

#include "platform/image/Texture.h"
#include "platform/math/Vector2.h"

namespace bc {

// A rectangle in texels, origin at the texture's bottom-left corner.
struct SpriteRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

class Sprite {
  public:
    // A sprite of `rect` of `texture`, its pivot in fractions of the rect from
    // its bottom-left corner. Null and a logged error when there is no texture,
    // the rect is empty or leaves the texture, or pixelsPerUnit is not positive.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, SpriteRect rect,
                                          Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f);
    // The whole texture, pivot at the centre, 100 pixels per unit.
    static std::shared_ptr<Sprite> wholeTexture(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    SpriteRect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pivotX() const { return pivot_.x; }
    float pivotY() const { return pivot_.y; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in world units: the rect divided by pixelsPerUnit.
    float worldWidth() const { return rect_.width / pixelsPerUnit_; }
    float worldHeight() const { return rect_.height / pixelsPerUnit_; }

  private:
    Sprite() = default;

    std::shared_ptr<Texture> texture_;
    SpriteRect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
};

}  // namespace bc
