/*
 * Keeps one holder reachable through `instance` and passes the material to and from its renderer;
 * without a renderer, setting does nothing.
 */
#include "stage/MaterialMaster.h"

#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"

namespace bc {

std::shared_ptr<Material> MaterialMaster::getMaterial() const {
    if (auto* r = getComponent<Renderer>()) return r->sharedMaterial();
    return nullptr;
}

void MaterialMaster::SetMaterial(std::shared_ptr<Material> mat) {
    if (auto* r = getComponent<Renderer>()) r->setSharedMaterial(std::move(mat));
}

void MaterialMaster::awake() {
    if (!instance) {
        instance = this;
    } else if (instance != this) {
        engine().destroy(gameObject());
    }
    engine().dontDestroyOnLoad(gameObject());
}

void MaterialMaster::onDestroy() {
    // A duplicate being destroyed must not clear the pointer to the holder that stays.
    if (instance == this) instance = nullptr;
}

}  // namespace bc
