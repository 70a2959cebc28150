/*
 * Polls the stored face entries on each physics step, copies them into the component's fields and
 * lets the button's active state follow. A missing entry reads as 0, which hides it.
 */
#include "stage/ActivarSiguiente.h"

#include "common/StoredEntries.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "stage/ActivarSiguiente1Pj.h"

namespace bc {

namespace {
// An expired or unset `boton` is skipped, and setActive is called just on a change.
void mostrar(const std::weak_ptr<GameObject>& boton, bool si) {
    if (auto b = boton.lock(); b && b->activeSelf() != si) b->setActive(si);
}
}  // namespace

void ActivarSiguiente1Pj::fixedUpdate() {
    p1 = engine().services().get<PreferenceStore>().getInt(claves::kMaterialCara1, 0);
    mostrar(boton, p1 == 1);
}

void ActivarSiguiente::fixedUpdate() {
    const PreferenceStore& prefs = engine().services().get<PreferenceStore>();
    p1 = prefs.getInt(claves::kMaterialCara1, 0);
    p2 = prefs.getInt(claves::kMaterialCara2, 0);
    mostrar(boton, p1 == 1 && p2 == 1);
}

}  // namespace bc
