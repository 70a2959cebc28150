/*
 * Polls the stored entry on every physics step; a missing one reads as 0 and hides the button.
 */
#include "stage/ActivarSiguiente1Pj.h"

#include "common/StoredEntries.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"

namespace bc {

void ActivarSiguiente1Pj::fixedUpdate() {
    p1 = engine().services().get<PreferenceStore>().getInt(claves::kMaterialCara1, 0);
    if (auto b = boton.lock()) b->setActive(p1 == 1);
}

}  // namespace bc
