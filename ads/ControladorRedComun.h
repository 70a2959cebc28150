#pragma once
// Small pieces the three network controllers share.

#include <memory>
#include <string>

#include "ads/InformeMediacion.h"

namespace bc {

class Component;
class PubliController;

// The engine's unscaled seconds (0 without an engine): what latencies are measured in.
double segundosMotor();
// The mediation controller behind `iac` while it lives, else nullptr.
PubliController* publiVivo(const std::weak_ptr<PubliController>& iac);
// An SDK's error message as the mediation report files it: "no fill" when it says so.
ResultadoRed resultadoDeError(const std::string& mensaje);
// Shows or hides child `hijo` of the component's object (the screens' placeholders);
// a missing child is nothing to do.
void activarHijo(Component& c, std::size_t hijo, bool activo);

}  // namespace bc
