#pragma once
// The consent part of the start-up scene "0_Inicio": the install analytics'
// object and the consent popup, a canvas above every screen whose panel (its
// child 0) stays hidden until the popup shows it. Both survive scene loads.
// The popup's preparation is attached to the mediation controller's start-up,
// so build this part after the mediation controller's.
//
// Panel objects, by name: "PanelGDPR", "TextoGeneralGDPR", "PreguntaGDPR",
// "AceptarGDPR", "RechazarGDPR", "LinksGDPR" with "LinkGDPR1" ... "LinkGDPR<n>"
// (hidden until a network controller labels it).

namespace bc {

class Engine;
class QorGDPRPopup;

inline constexpr int kEnlacesGDPR = 5;  // room for every network the app may use

QorGDPRPopup& construirConsentimiento(Engine& engine);

}  // namespace bc
