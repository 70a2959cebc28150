// "0_2_ElegirEscena": the dance choice: the title, the stage folder's choice
// (the face, the frames and the eight dances) and the way home.

#include <string>

#include "app/AppScenes.h"
#include "app/sceneManager.h"
#include "common/AppLook.h"
#include "stage/ConstruirEleccion.h"

namespace bc {

using namespace look;

namespace {

// The four dances, then their Christmas variants.
NombreBaile nombreDeBaile(int n) {
    static const NombreBaile bailes[8] = {
        {"Piano", "Piano"},
        {"Matasuegras", "Party horns"},
        {"Rock", "Rock"},
        {"Amor", "Love is in the air"},
        {"Piano navideño", "Christmas piano"},
        {"Matasuegras navideño", "Christmas party"},
        {"Rock navideño", "Christmas rock"},
        {"Amor navideño", "Christmas love"},
    };
    return bailes[(n - 1) & 7];
}

}  // namespace

void construirElegirEscena(Engine& e) {
    GameObject& canvas = lienzo(e);
    auto& navegacion = canvas.addComponent<sceneManager>();
    fondo(e, canvas, "fondo_menus");
    texto(e, "Titulo", canvas, {0, 760}, {960, 140},
          segunIdioma(e, "Elige un baile", "Pick a dance"), {92.0f, kBlanco, true});
    // The face, the frames and the dances; a dance's button opens it as navigation does.
    std::weak_ptr<sceneManager> nav = navegacion.handle<sceneManager>();
    construirEleccion(e, canvas, nombreDeBaile, [nav](int n) {
        if (auto s = nav.lock()) s->goToDance(n);
    });
    Button& inicio = boton(e, "BotonInicio", canvas, {0, -640}, {560, 150},
                           segunIdioma(e, "Inicio", "Home"), kBotonSecundario);
    alPulsar<sceneManager>(inicio, navegacion, [](sceneManager& s) { s.goToSplash(); });
}

}  // namespace bc
