// "0_PonerCaras": the photo scene. Its content is the face folder's part —
// the photo view and its framing, the face frame, the photo buttons, the
// capture and the next step — beside the screen's title, its "Loading" dots
// and its home button.

#include "app/AppScenes.h"
#include "app/ImgSelectionSceneController.h"
#include "app/sceneManager.h"
#include "app/toastMessage.h"
#include "common/AppLook.h"
#include "face/ConstruirFotoCara.h"

namespace bc {

using namespace look;

namespace {

// Home (top left).
void navegacionFoto(Engine& e, GameObject& canvas, ImgSelectionSceneController& seleccion) {
    Button& inicio =
        botonIcono(e, "BotonInicio", canvas, {110, -110}, 150, "icono_inicio", kMorado,
                   kArribaIzquierda);
    alPulsar<ImgSelectionSceneController>(inicio, seleccion,
                                          [](ImgSelectionSceneController& c) { c.homePulsado(); });
}

// A toast near the bottom, for what the photo buttons must tell the user.
toastMessage& avisoFoto(Engine& e, GameObject& canvas) {
    Text& t = texto(e, "AvisoFoto", canvas, {0, -300}, {900, 100}, "", {48.0f, kBlanco, true});
    t.raycastTarget = false;
    t.setEnabled(false);
    toastMessage& toast = t.gameObject().addComponent<toastMessage>();
    toast.txt = t.handle<Text>();
    return toast;
}

}  // namespace

void construirPonerCaras(Engine& e) {
    GameObject& canvas = lienzo(e);
    auto& seleccion = canvas.addComponent<ImgSelectionSceneController>();
    auto& navegacion = canvas.addComponent<sceneManager>();
    fondo(e, canvas, "fondo_menus");
    // The toast is built after the part (it draws on top); the binding waits for it.
    auto aviso = std::make_shared<std::weak_ptr<toastMessage>>();
    OpcionesFotoCara opciones;
    const std::string sinCamara = segunIdioma(e, "No hay cámara", "No camera found");
    opciones.avisoSinCamara = [aviso, sinCamara] {
        if (auto t = aviso->lock()) t->showToast(sinCamara);
    };
    PiezasFotoCara foto = construirFotoCara(e, canvas, std::move(opciones));
    // After the photo, so a photo zoomed past its area stays under the title;
    // the title keeps clear of the home button in the top-left corner.
    texto(e, "Titulo", canvas, {0, -200}, {680, 140}, segunIdioma(e, "Tu foto", "Your photo"),
          {96.0f, kBlanco, true}, kArriba);
    *aviso = avisoFoto(e, canvas).handle<toastMessage>();
    seleccion.LoadingText = foto.cargando.handle<Text>();
    alPulsar<sceneManager>(foto.siguiente, navegacion, [](sceneManager& s) { s.goToDanceSelect(); });
    navegacionFoto(e, canvas, seleccion);
}

}  // namespace bc
