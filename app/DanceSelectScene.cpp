// "0_2_ElegirEscena": the dance choice. Here it holds the eight dance buttons
// (the four dances and their Christmas variants) and the way home; the frame
// choice and its panels are the stage folder's and join this scene with it.

#include <string>

#include "app/AppScenes.h"
#include "app/TextosApp.h"
#include "app/sceneManager.h"
#include "common/AppLook.h"

namespace bc {

using namespace look;

namespace {

// The four dances on the left, their Christmas variants on the right.
void botonesBaile(Engine& e, GameObject& canvas, sceneManager& navegacion) {
    for (int n = 1; n <= 8; ++n) {
        const bool navidad = n > 4;
        const float x = navidad ? 245.0f : -245.0f;
        const float y = 470.0f - 230.0f * static_cast<float>((n - 1) % 4);
        EstiloBoton estilo = navidad ? kBotonNavidad : kBotonPrincipal;
        estilo.letra = 46.0f;
        Button& b = boton(e, "BotonBaile" + std::to_string(n), canvas, {x, y}, {450, 190},
                          segunIdioma(e, nombreBaile(SystemLanguage::Spanish, n),
                                      nombreBaile(SystemLanguage::English, n)),
                          estilo);
        alPulsar<sceneManager>(b, navegacion, [n](sceneManager& s) { s.goToDance(n); });
    }
}

}  // namespace

void construirElegirEscena(Engine& e) {
    GameObject& canvas = lienzo(e);
    auto& navegacion = canvas.addComponent<sceneManager>();
    fondo(e, canvas, "fondo_menus");
    texto(e, "Titulo", canvas, {0, -200}, {960, 140},
          segunIdioma(e, "Elige un baile", "Pick a dance"), {92.0f, kBlanco, true}, kArriba);
    botonesBaile(e, canvas, navegacion);
    Button& inicio = boton(e, "BotonInicio", canvas, {0, 320}, {560, 150},
                           segunIdioma(e, "Inicio", "Home"), kBotonSecundario, kAbajo);
    alPulsar<sceneManager>(inicio, navegacion, [](sceneManager& s) { s.goToSplash(); });
}

}  // namespace bc
