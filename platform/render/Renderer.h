#pragma once
// What draws an object in the world: a component with a material.
//
//   sharedMaterial()   the material object assigned; assigning one object to many
//                      renderers shares it (a change shows on all of them)
//   material()         this renderer's own material: on the first call a copy of
//                      the shared material is made and kept, and later calls
//                      return that same copy; setMaterial(m) makes m the
//                      renderer's own material without copying it
//
// Cameras draw renderers by sortingOrder (lowest first), then from far to near.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/math/Vector3.h"
#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

namespace bc {

// One textured quad in world space, as a renderer hands it to the drawing code.
struct WorldQuad {
    // bottom-left, top-left, top-right, bottom-right of the texture rectangle
    Vector3 corners[4];
    const Texture* texture = nullptr;  // null: a plain colour
    SpriteRect source;                 // texels of `texture`, origin bottom-left
    Color color = Color::white();
    const Shader* shader = nullptr;  // null or unsupported: drawn magenta
    bool twoSided = true;            // false: only drawn when its front faces the camera
};

class Renderer : public Component {
  public:
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    // Draws with `material` from now on; the next material() call copies it.
    void setSharedMaterial(std::shared_ptr<Material> material);
    // The renderer's own material, made on first request (see above). A renderer
    // with no material at all gets a new one of its default shader.
    const std::shared_ptr<Material>& material();
    // Makes `material` this renderer's own: material() returns it as it is.
    void setMaterial(std::shared_ptr<Material> material);

    int sortingOrder = 0;

    // The quad to draw this frame; false when there is nothing to draw.
    virtual bool worldQuad(WorldQuad& out) const = 0;

  protected:
    // The shader of a material made for a renderer that has none.
    virtual const char* defaultShaderName() const { return "Standard"; }

  private:
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
};

}  // namespace bc
