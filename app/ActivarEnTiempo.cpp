/*
 * A routine started with the component disables the buttons, waits, then enables them, locking
 * each weak pointer anew so that a button destroyed during the wait is skipped.
 */
#include "app/ActivarEnTiempo.h"

namespace bc {

namespace {
void interactuable(const std::weak_ptr<Button>& boton, bool si) {
    if (auto b = boton.lock()) b->setInteractable(si);
}
}  // namespace

void ActivarEnTiempo::start() {
    startRoutine(bloquear());
}

Routine ActivarEnTiempo::bloquear() {
    interactuable(settings, false);
    interactuable(moreapps, false);
    interactuable(selfButton, false);
    co_await waitSeconds(2);
    interactuable(settings, true);
    interactuable(moreapps, true);
    interactuable(selfButton, true);
}

}  // namespace bc
