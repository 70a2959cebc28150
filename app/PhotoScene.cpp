// "0_PonerCaras": the photo scene. Here it holds what navigation needs: the
// "Loading" dots of the photo-selection screen, its home button and the
// next-step button to the dance choice. The photo import, the framing
// gestures and the face snapshot are the face folder's and join this scene
// with it.

#include "app/AppScenes.h"
#include "app/ImgSelectionSceneController.h"
#include "app/sceneManager.h"
#include "common/AppLook.h"

namespace bc {

using namespace look;

namespace {

// Where the photo will be framed, with the "Loading" dots in it.
void marcoFoto(Engine& e, GameObject& canvas, ImgSelectionSceneController& seleccion) {
    GameObject& marco = caja(e, "MarcoFoto", canvas, {0, 90}, {820, 1020});
    Image& m = imagen(marco, nullptr, Color(1, 1, 1, 0.22f));
    m.cornerRadius = 80;
    m.raycastTarget = false;
    Text& cargando =
        texto(e, "LoadingText", marco, {0, 0}, {700, 120}, "Loading", {64.0f, kBlanco, true});
    seleccion.LoadingText = cargando.handle<Text>();
}

// Home (top left) and the next step to the dance choice.
void navegacionFoto(Engine& e, GameObject& canvas, ImgSelectionSceneController& seleccion,
                    sceneManager& navegacion) {
    Button& inicio =
        botonIcono(e, "BotonInicio", canvas, {110, -110}, 150, "icono_inicio", kMorado,
                   kArribaIzquierda);
    alPulsar<ImgSelectionSceneController>(inicio, seleccion,
                                          [](ImgSelectionSceneController& c) { c.homePulsado(); });
    Button& siguiente = boton(e, "BotonSiguiente", canvas, {0, 260}, {640, 180},
                              segunIdioma(e, "Siguiente", "Next"), kBotonPrincipal, kAbajo);
    alPulsar<sceneManager>(siguiente, navegacion, [](sceneManager& s) { s.goToDanceSelect(); });
}

}  // namespace

void construirPonerCaras(Engine& e) {
    GameObject& canvas = lienzo(e);
    auto& seleccion = canvas.addComponent<ImgSelectionSceneController>();
    auto& navegacion = canvas.addComponent<sceneManager>();
    fondo(e, canvas, "fondo_menus");
    // The title keeps clear of the home button in the top-left corner.
    texto(e, "Titulo", canvas, {0, -200}, {680, 140}, segunIdioma(e, "Tu foto", "Your photo"),
          {96.0f, kBlanco, true}, kArriba);
    marcoFoto(e, canvas, seleccion);
    navegacionFoto(e, canvas, seleccion, navegacion);
}

}  // namespace bc
