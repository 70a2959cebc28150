// The dance scenes ("1-Piano" ... "8-Amor Navidad" and "1 Ritmo de la noche")
// and "MainScene". Here they hold their navigation buttons and the rate-us
// dialog, hidden until the result panel shows it, over the stage folder's stage
// (its dancers, frame and music), with the recording folder's recording and
// its result panel.

#include <string>

#include "app/AppScenes.h"
#include "app/RateUs.h"
#include "app/TextosApp.h"
#include "app/sceneManager.h"
#include "common/AppLook.h"
#include "common/SceneNames.h"
#include "recording/ConstruirGrabacion.h"
#include "recording/ReplayCam.h"
#include "stage/ConstruirEscenario.h"

namespace bc {

using namespace look;

namespace {

// Another dance, and home.
void navegacionBaile(Engine& e, GameObject& canvas, sceneManager& navegacion) {
    Button& otro = boton(e, "BotonOtroBaile", canvas, {0, 400}, {620, 170},
                         segunIdioma(e, "Otro baile", "Another dance"), kBotonPrincipal, kAbajo);
    alPulsar<sceneManager>(otro, navegacion, [](sceneManager& s) { s.goToDanceSelect(); });
    Button& inicio = boton(e, "BotonInicio", canvas, {0, 200}, {560, 140},
                           segunIdioma(e, "Inicio", "Home"), kBotonSecundario, kAbajo);
    alPulsar<sceneManager>(inicio, navegacion, [](sceneManager& s) { s.goToSplash(); });
}

}  // namespace

void construirBaile(Engine& e, int n) {
    construirEscenario(e, n);  // the camera's stage: what the recording shows
    GameObject& canvas = lienzo(e);
    auto& navegacion = canvas.addComponent<sceneManager>();
    // The same name as the dance's button on the dance choice; the stage is the
    // scene's background, so the canvas draws none.
    texto(e, "Titulo", canvas, {0, -200}, {960, 160},
          segunIdioma(e, nombreBaile(SystemLanguage::Spanish, n),
                      nombreBaile(SystemLanguage::English, n)),
          {92.0f, kBlanco, true}, kArriba);
    navegacionBaile(e, canvas, navegacion);
    Grabacion grabacion = construirGrabacion(e, canvas);  // the recording and its result panel
    alPulsar<sceneManager>(grabacion.atras, navegacion, [](sceneManager& s) { s.goToDanceSelect(); });
    // Hidden until the result screen shows it.
    grabacion.replayCam.rateUsPanel = construirPanelRateUs(e, canvas, false).gameObject().handle();
}

void construirMainScene(Engine& e) {
    GameObject& canvas = lienzo(e);
    auto& navegacion = canvas.addComponent<sceneManager>();
    fondo(e, canvas, "fondo_menus");
    texto(e, "Titulo", canvas, {0, -200}, {960, 160},
          segunIdioma(e, "¡Foto guardada!", "Photo saved!"), {92.0f, kBlanco, true}, kArriba);
    Button& inicio = boton(e, "BotonInicio", canvas, {0, 260}, {560, 150},
                           segunIdioma(e, "Inicio", "Home"), kBotonSecundario, kAbajo);
    alPulsar<sceneManager>(inicio, navegacion, [](sceneManager& s) { s.goToSplash(); });
}

}  // namespace bc
