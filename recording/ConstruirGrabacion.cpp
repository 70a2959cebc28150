/*
 * Builds the two cards a recording can end in, result and error, and ties them to a single
 * ReplayCam. Each button carries a pointer to the ReplayCam method it runs, so the card holds no
 * logic of its own. Both cards are filled while active, then hidden; the component gets handles to
 * them and decides which one to show. The caller receives the component and the back button, to
 * which it can add its own action.
 */
#include "recording/ConstruirGrabacion.h"

#include "common/AppLook.h"
#include "recording/ReplayCam.h"

namespace bc {

using namespace look;

namespace {

GameObject& tarjeta(Engine& e, std::string nombre, GameObject& lienzo, Vector2 size) {
    GameObject& raiz = caja(e, std::move(nombre), lienzo, {0, 120}, size);
    Image& fondoTarjeta = imagen(raiz, nullptr);
    fondoTarjeta.cornerRadius = 64;
    return raiz;
}

// `operacion` is captured by value because the click comes long after this call has returned.
Button& botonResultado(Engine& e, std::string nombre, GameObject& panel, float y,
                       std::string etiqueta, ReplayCam& cam, void (ReplayCam::*operacion)(),
                       EstiloBoton estilo = kBotonPrincipal) {
    Button& b = boton(e, std::move(nombre), panel, {0, y}, {640, 150}, std::move(etiqueta), estilo);
    alPulsar<ReplayCam>(b, cam, [operacion](ReplayCam& c) { (c.*operacion)(); });
    return b;
}

}  // namespace

Grabacion construirGrabacion(Engine& e, GameObject& lienzo) {
    ReplayCam& cam = e.createObject("ReplayCam").addComponent<ReplayCam>();

    GameObject& panel = tarjeta(e, "PanelResultado", lienzo, {900, 1040});
    texto(e, "TituloResultado", panel, {0, 400}, {820, 120},
          segunIdioma(e, "¡Tu vídeo está listo!", "Your video is ready!"), {64.0f, kTinta, true});
    // The first three buttons step down by 180, which leaves 30 between their 150-high boxes; the
    // back button sits 210 lower, with a gap of 60.
    botonResultado(e, "BotonCompartir", panel, 220, segunIdioma(e, "Compartir", "Share"), cam,
                   &ReplayCam::Compartir);
    botonResultado(e, "BotonGuardar", panel, 40, segunIdioma(e, "Guardar", "Save"), cam,
                   &ReplayCam::Guardar, kBotonAjuste);
    botonResultado(e, "BotonVerVideo", panel, -140, segunIdioma(e, "Ver otra vez", "Watch again"),
                   cam, &ReplayCam::Preview, kBotonAjuste);
    Button& atras = botonResultado(e, "BotonAtras", panel, -350, segunIdioma(e, "Atrás", "Back"),
                                   cam, &ReplayCam::AtrasPulsado, kBotonSecundario);
    panel.setActive(false);  // shown when the video is finished

    GameObject& error = tarjeta(e, "VistaError", lienzo, {860, 420});
    texto(e, "TextoError", error, {0, 0}, {760, 300},
          segunIdioma(e, "No se ha podido grabar el vídeo", "The video could not be recorded"),
          {56.0f, kTinta, true});
    error.setActive(false);  // shown when the video is not there in time

    // ReplayCam keeps these as weak pointers, so it does not keep the cards alive.
    cam.panel = panel.handle();
    cam.vistaError = error.handle();
    return {cam, atras};
}

}  // namespace bc
