#pragma once
// The ads' part of the start-up scene "0_Inicio": the object of the mediation
// controller, with the app's default placements and the scenes that get
// banners or no interstitial. construirControladoresRed gives it its network
// controllers.

namespace bc {

class Engine;
class PubliController;

PubliController& construirPubli(Engine& engine);

}  // namespace bc
