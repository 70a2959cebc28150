#pragma once
// Draws a unit quad (-0.5..0.5 in x and y, in the object's z = 0 plane) with the
// material's main texture and colour. Like a quad mesh, it has one face: it is
// seen from the side its -Z points to (a camera looking along the quad's +Z
// sees it) and culled from behind.

#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"

namespace bc {

class MeshRenderer : public Renderer {
  public:
    bool worldQuad(WorldQuad& out) const override;
};

// A new object named `name` with a quad renderer drawing a new material of the
// "Standard" shader (white, no texture), as a scene's primitive quad.
GameObject& createQuad(Engine& engine, std::string name, GameObject* parent = nullptr);

}  // namespace bc
