/*
 * Hands MaterialMaster's one material to the Renderer of each object tagged "Prota1", provided the
 * stored flag reads 1.
 */
#include "stage/PonerCara.h"

#include "common/StoredEntries.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Renderer.h"
#include "stage/MaterialMaster.h"

namespace bc {

void PonerCara::start() {
    // The holder has to exist before this start runs: nothing here waits for it or tries again.
    if (!MaterialMaster::instance) {
        engine().log().warning(
            "aaa PonerCara-12: no face material holder; the faces stay as they are");
        return;
    }
    auto material = MaterialMaster::instance->getMaterial();
    auto objetos = engine().findGameObjectsWithTag("Prota1");
    if (engine().services().get<PreferenceStore>().getInt(claves::kMaterialCara1, 0) != 1) return;
    for (GameObject* o : objetos) {
        if (auto* r = o->getComponent<Renderer>()) r->setSharedMaterial(material);
    }
}

}  // namespace bc
