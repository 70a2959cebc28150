// "0_2_ElegirEscena": the dance choice: the title, the stage folder's choice
// (the face, the frames and the eight dances) and the way home.

#include <string>

#include "app/AppScenes.h"
#include "app/TextosApp.h"
#include "app/sceneManager.h"
#include "common/AppLook.h"
#include "stage/ConstruirEleccion.h"

namespace bc {

using namespace look;

namespace {

// A dance's names, from the one table that the dance scenes' titles use too.
NombreBaile nombreDeBaile(int n) {
    return {std::string(nombreBaile(SystemLanguage::Spanish, n)),
            std::string(nombreBaile(SystemLanguage::English, n))};
}

}  // namespace

void construirElegirEscena(Engine& e) {
    GameObject& canvas = lienzo(e);
    auto& navegacion = canvas.addComponent<sceneManager>();
    fondo(e, canvas, "fondo_menus");
    texto(e, "Titulo", canvas, {0, -200}, {960, 140},
          segunIdioma(e, "Elige un baile", "Pick a dance"), {92.0f, kBlanco, true}, kArriba);
    // Below the last row of dances, on the bottom of the screen; made before
    // the choice, so the choice's face panel covers it too.
    Button& inicio = boton(e, "BotonInicio", canvas, {0, 190}, {560, 150},
                           segunIdioma(e, "Inicio", "Home"), kBotonSecundario, kAbajo);
    alPulsar<sceneManager>(inicio, navegacion, [](sceneManager& s) { s.goToSplash(); });
    // The face, the frames and the dances; a dance's button opens it as navigation does.
    std::weak_ptr<sceneManager> nav = navegacion.handle<sceneManager>();
    construirEleccion(e, canvas, nombreDeBaile, [nav](int n) {
        if (auto s = nav.lock()) s->goToDance(n);
    });
}

}  // namespace bc
