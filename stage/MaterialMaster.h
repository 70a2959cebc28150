#pragma once
// The holder of the face material: a component on an object with a renderer,
// whose material is the face material. The first holder to wake is
// `instance` and lives for the run; a later one brought by a scene load
// destroys its object. Both are kept across scene loads.

#include <memory>

#include "platform/engine/Component.h"

namespace bc {

class Material;

class MaterialMaster : public Component {
  public:
    static inline MaterialMaster* instance = nullptr;

    // The holder's renderer's material: the face material once a face is made.
    std::shared_ptr<Material> getMaterial();
    // Makes `mat` the holder's renderer's own material (no copy).
    void SetMaterial(std::shared_ptr<Material> mat);

    void awake() override;
    void onDestroy() override;
};

}  // namespace bc
