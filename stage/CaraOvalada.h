#pragma once
// The renderer of a dancer's face: the main texture of its material (the face
// material it shares with every face) inside an oval whose edge fades out, as
// a face cut-out shader draws it. The oval copy is made again only when the
// texture or its contents change.

#include <cstdint>
#include <memory>

#include "platform/render/Renderer.h"

namespace bc {

class CaraOvalada : public Renderer {
  public:
    float ancho = 1.0f, alto = 1.0f;  // the oval's size in world units

    bool worldQuad(WorldQuad& out) const override;

    // The oval cut-out of `fuente` (at most `lado` texels a side): alpha fades
    // from 1 inside to 0 at the ellipse that touches the edges.
    static std::shared_ptr<Texture> recortar(const Texture& fuente, int lado);

  protected:
    const char* defaultShaderName() const override { return "Sprites/Default"; }

  private:
    mutable std::shared_ptr<Texture> recorte_;
    mutable const Texture* de_ = nullptr;
    mutable std::uint64_t version_ = 0;
};

}  // namespace bc
