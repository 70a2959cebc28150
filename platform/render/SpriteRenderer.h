#pragma once
// Draws a sprite in world space: the sprite's rectangle, sized by its pixels
// per unit and placed by its pivot at the object's transform, tinted by
// `color` and the material colour. Both faces are drawn. A new sprite renderer
// draws with its own "Sprites/Default" material.

#include <memory>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace bc {

class SpriteRenderer : public Renderer {
  public:
    SpriteRenderer();

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    // Mirrors the sprite about its pivot.
    bool flipX = false;
    bool flipY = false;

    bool worldQuad(WorldQuad& out) const override;

  protected:
    const char* defaultShaderName() const override { return "Sprites/Default"; }
};

}  // namespace bc
