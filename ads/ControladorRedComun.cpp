/*
 * Helpers for time, lifetime, error sorting and child visibility, each usable without checking
 * first for an engine, a live controller or an existing child.
 */
#include "ads/ControladorRedComun.h"

#include "ads/PubliController.h"
#include "platform/engine/Engine.h"

namespace bc {

double segundosMotor() {
    Engine* e = Engine::current();
    return e ? e->time().unscaledTimeExact() : 0.0;
}

PubliController* publiVivo(const std::weak_ptr<PubliController>& iac) {
    std::shared_ptr<PubliController> p = iac.lock();
    // A locked pointer can still belong to a component already being destroyed, hence the second
    // test.
    return p && !p->destroying() ? p.get() : nullptr;
}

ResultadoRed resultadoDeError(const std::string& mensaje) {
    std::string s = mensaje;
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    // "No Fill for request" gives SinRelleno; "timeout" gives Error.
    return s.find("no fill") != std::string::npos ? ResultadoRed::SinRelleno : ResultadoRed::Error;
}

void activarHijo(Component& c, std::size_t hijo, bool activo) {
    Transform& t = c.transform();
    if (hijo < t.childCount()) t.child(hijo).gameObject().setActive(activo);
}

}  // namespace bc
