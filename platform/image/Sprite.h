#pragma once
// A sprite: a rectangle of a texture with a pivot and a scale to world units,
// what UI images and 2D renderers draw.

#include <memory>

#include "platform/image/Texture.h"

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
    // A sprite of `rect` of `texture`; pivot (0..1 of the rect, from its bottom-left).
    // Null and a logged error when there is no texture or the rect is empty or
    // leaves the texture.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, SpriteRect rect,
                                          float pivotX = 0.5f, float pivotY = 0.5f,
                                          float pixelsPerUnit = 100.0f);
    // The whole texture, pivot at the centre, 100 pixels per unit.
    static std::shared_ptr<Sprite> wholeTexture(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    SpriteRect rect() const { return rect_; }
    float pivotX() const { return pivotX_; }
    float pivotY() const { return pivotY_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in world units: the rect divided by pixelsPerUnit.
    float worldWidth() const { return rect_.width / pixelsPerUnit_; }
    float worldHeight() const { return rect_.height / pixelsPerUnit_; }

  private:
    Sprite() = default;

    std::shared_ptr<Texture> texture_;
    SpriteRect rect_;
    float pivotX_ = 0.5f;
    float pivotY_ = 0.5f;
    float pixelsPerUnit_ = 100.0f;
};

}  // namespace bc
