#pragma once
// The ads' part of the start-up scene "0_Inicio": the object of the mediation
// controller, with the app's default placements and the scenes that get
// banners or no interstitial. The network controllers join its table as they
// are built; until then every waterfall ends at its first network, logged.

namespace bc {

class Engine;
class PubliController;

PubliController& construirPubli(Engine& engine);

}  // namespace bc
