#pragma once
// The holder of the face material: a component on an object that also carries
// a renderer, whose material is the face material every face-carrying
// renderer shares. The first holder to wake is `instance` and lives for the
// whole run; a holder a later scene brings destroys its object.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"

namespace bc {

class MaterialMaster : public Component {
  public:
    // The living holder; empty until the first wakes, and again once it is gone.
    static inline MaterialMaster* instance = nullptr;

    // The material of the holder's renderer: the face material (before a face
    // is made, whatever material the renderer was given in its scene). Null
    // when the object has no renderer.
    std::shared_ptr<Material> getMaterial() const;
    // Makes `mat` the material of the holder's renderer, shared, not copied.
    void SetMaterial(std::shared_ptr<Material> mat);

    void awake() override;
    void onDestroy() override;
};

}  // namespace bc
