// The dance scenes ("1-Piano" ... "8-Amor Navidad" and "1 Ritmo de la noche")
// and "MainScene". Here they hold their navigation buttons and the rate-us
// dialog, hidden until the result screen shows it, over the stage folder's
// stage (its dancers, frame and music). The recording and the result panel
// are the recording folder's and join these scenes with it.

#include <string>

#include "app/AppScenes.h"
#include "app/sceneManager.h"
#include "common/AppLook.h"
#include "common/SceneNames.h"
#include "stage/ConstruirEscenario.h"

namespace bc {

using namespace look;

namespace {

std::string tituloBaile(Engine& e, int n) {
    switch (n) {
        case 1:
            return "Piano";
        case 2:
            return segunIdioma(e, "Matasuegras", "Party horns");
        case 3:
            return "Rock";
        case 4:
            return "Love is in the air";
        case 5:
            return segunIdioma(e, "Piano navideño", "Christmas piano");
        case 6:
            return segunIdioma(e, "Matasuegras navideño", "Christmas party");
        case 7:
            return segunIdioma(e, "Rock navideño", "Christmas rock");
        case 8:
            return segunIdioma(e, "Amor navideño", "Christmas love");
        default:
            return "Ritmo de la noche";
    }
}

// Another dance, and home.
void navegacionBaile(Engine& e, GameObject& canvas, sceneManager& navegacion) {
    Button& otro = boton(e, "BotonOtroBaile", canvas, {0, -560}, {620, 170},
                         segunIdioma(e, "Otro baile", "Another dance"), kBotonPrincipal);
    alPulsar<sceneManager>(otro, navegacion, [](sceneManager& s) { s.goToDanceSelect(); });
    Button& inicio = boton(e, "BotonInicio", canvas, {0, -760}, {560, 140},
                           segunIdioma(e, "Inicio", "Home"), kBotonSecundario);
    alPulsar<sceneManager>(inicio, navegacion, [](sceneManager& s) { s.goToSplash(); });
}

}  // namespace

void construirBaile(Engine& e, int n) {
    construirEscenario(e, n);  // the camera's stage: what the recording shows
    GameObject& canvas = lienzo(e);
    auto& navegacion = canvas.addComponent<sceneManager>();
    texto(e, "Titulo", canvas, {0, 760}, {960, 160}, tituloBaile(e, n), {92.0f, kBlanco, true});
    navegacionBaile(e, canvas, navegacion);
    construirPanelRateUs(e, canvas, false);  // hidden until the result screen shows it
}

void construirMainScene(Engine& e) {
    GameObject& canvas = lienzo(e);
    auto& navegacion = canvas.addComponent<sceneManager>();
    fondo(e, canvas, "fondo_menus");
    texto(e, "Titulo", canvas, {0, 760}, {960, 160},
          segunIdioma(e, "¡Foto guardada!", "Photo saved!"), {92.0f, kBlanco, true});
    Button& inicio = boton(e, "BotonInicio", canvas, {0, -700}, {560, 150},
                           segunIdioma(e, "Inicio", "Home"), kBotonSecundario);
    alPulsar<sceneManager>(inicio, navegacion, [](sceneManager& s) { s.goToSplash(); });
}

}  // namespace bc
