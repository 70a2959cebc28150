/*
 * Tracks one material and whether it is this renderer's own, so that material() copies a shared
 * one once and then returns that copy until another is assigned.
 */
#include "platform/render/Renderer.h"

namespace bc {

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
}

const std::shared_ptr<Material>& Renderer::material() {
    if (!ownsMaterial_) {
        auto copy = material_ ? std::make_shared<Material>(*material_)
                              : Material::create(defaultShaderName());
        copy->name += " (Instance)";
        material_ = std::move(copy);
        ownsMaterial_ = true;
    }
    return material_;
}

void Renderer::setMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    // Null is not owned, so the next material() call makes a default one.
    ownsMaterial_ = material_ != nullptr;
}

}  // namespace bc
