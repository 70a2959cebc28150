#pragma once
// The house network's part of the start-up scene "0_Inicio": the controller's
// object, kept across scene loads, with its full-screen, banner and rewarded
// containers, the close buttons and the countdown. Build it after
// construirPubli and add the returned object to the mediation's table.

namespace bc {

class Engine;
class QorNuestraController;

QorNuestraController& construirNuestra(Engine& engine);

}  // namespace bc
