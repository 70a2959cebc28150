#include "stage/MaterialMaster.h"

#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"

namespace bc {

void MaterialMaster::awake() {
    if (!instance) {
        instance = this;
    } else if (instance != this) {
        engine().destroy(gameObject());
    }
    engine().dontDestroyOnLoad(gameObject());
}

void MaterialMaster::onDestroy() {
    if (instance == this) instance = nullptr;
}

std::shared_ptr<Material> MaterialMaster::getMaterial() {
    auto* r = getComponent<Renderer>();
    if (!r) {
        engine().log().error("aaa MaterialMaster-20: no renderer on " + name());
        return nullptr;
    }
    return r->sharedMaterial();
}

void MaterialMaster::SetMaterial(std::shared_ptr<Material> mat) {
    if (auto* r = getComponent<Renderer>()) r->setMaterial(std::move(mat));
}

}  // namespace bc
