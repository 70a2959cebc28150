// "0_2_ElegirEscena": the dance choice. Here it holds the eight dance buttons
// (the four dances and their Christmas variants) and the way home; the frame
// choice and its panels are the stage folder's and join this scene with it.

#include <string>

#include "app/AppScenes.h"
#include "app/sceneManager.h"
#include "common/AppLook.h"

namespace bc {

using namespace look;

namespace {

// The four dances on the left, their Christmas variants on the right.
void botonesBaile(Engine& e, GameObject& canvas, sceneManager& navegacion) {
    struct Baile {
        const char* es;
        const char* en;
    };
    const Baile bailes[8] = {
        {"Piano", "Piano"},
        {"Matasuegras", "Party horns"},
        {"Rock", "Rock"},
        {"Amor", "Love is in the air"},
        {"Piano navideño", "Christmas piano"},
        {"Matasuegras navideño", "Christmas party"},
        {"Rock navideño", "Christmas rock"},
        {"Amor navideño", "Christmas love"},
    };
    for (int n = 1; n <= 8; ++n) {
        const bool navidad = n > 4;
        const float x = navidad ? 245.0f : -245.0f;
        const float y = 470.0f - 230.0f * static_cast<float>((n - 1) % 4);
        EstiloBoton estilo = navidad ? kBotonNavidad : kBotonPrincipal;
        estilo.letra = 46.0f;
        Button& b = boton(e, "BotonBaile" + std::to_string(n), canvas, {x, y}, {450, 190},
                          segunIdioma(e, bailes[n - 1].es, bailes[n - 1].en), estilo);
        alPulsar<sceneManager>(b, navegacion, [n](sceneManager& s) { s.goToDance(n); });
    }
}

}  // namespace

void construirElegirEscena(Engine& e) {
    GameObject& canvas = lienzo(e);
    auto& navegacion = canvas.addComponent<sceneManager>();
    fondo(e, canvas, "fondo_menus");
    texto(e, "Titulo", canvas, {0, 760}, {960, 140},
          segunIdioma(e, "Elige un baile", "Pick a dance"), {92.0f, kBlanco, true});
    botonesBaile(e, canvas, navegacion);
    Button& inicio = boton(e, "BotonInicio", canvas, {0, -640}, {560, 150},
                           segunIdioma(e, "Inicio", "Home"), kBotonSecundario);
    alPulsar<sceneManager>(inicio, navegacion, [](sceneManager& s) { s.goToSplash(); });
}

}  // namespace bc
