#pragma once
// The recording's part of a dance scene: the ReplayCam, its result panel
// ("PanelResultado": "BotonCompartir", "BotonGuardar", "BotonVerVideo",
// "BotonAtras") and its error view ("VistaError"), both hidden, over `lienzo`.
//
// The app binds the back button's scene change (after AtrasPulsado, which only
// deletes) and sets `replayCam.rateUsPanel` to its rate-us dialog.

namespace bc {

class Button;
class Engine;
class GameObject;
class ReplayCam;

struct Grabacion {
    ReplayCam& replayCam;
    Button& atras;
};

Grabacion construirGrabacion(Engine& engine, GameObject& lienzo);

}  // namespace bc
