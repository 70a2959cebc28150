// The dance scenes ("1-Piano" ... "8-Amor Navidad" and "1 Ritmo de la noche")
// and "MainScene". Here they hold their navigation buttons and the rate-us
// dialog, hidden until the result panel shows it, over the stage folder's stage
// (its dancers, frame and music), with the recording folder's recording and
// its result panel.

#include <memory>
#include <string>
#include <vector>

#include "app/AppScenes.h"
#include "app/RateUs.h"
#include "app/TextosApp.h"
#include "app/sceneManager.h"
#include "common/AppLook.h"
#include "common/MusicManager.h"
#include "common/SceneNames.h"
#include "platform/ui/RectTransform.h"
#include "recording/ConstruirGrabacion.h"
#include "recording/ReplayCam.h"
#include "stage/ArteEscenario.h"
#include "stage/ConstruirEscenario.h"

namespace bc {

using namespace look;

namespace {

// Lays the dance's buttons out for the screen's shape, every frame: under the
// title and at the bottom, over the stage, on a screen about as narrow as the
// design; in a column on each side of the stage when the screen has room for
// them there (a landscape window), clear of the dancers.
class BotonesDelBaile : public Component {
  public:
    struct Sitio {
        Vector2 ancla, pos;              // over the stage: anchor and position
        float lado, altura;              // beside it: -1 left or 1 right; from the middle
        std::weak_ptr<GameObject> caja;  // holds a button and its shadow
    };
    std::vector<Sitio> sitios;

    void lateUpdate() override {
        RectTransform* lienzo = getComponent<RectTransform>();
        if (!lienzo) return;
        // The room between the stage and the frame's border, which the frame
        // stretched over the whole view widens with it.
        const float ancho = lienzo->rect().width;
        const float margen = (ancho - kAnchoDiseno) * 0.5f - ancho * kBordeMarco;
        const bool aLosLados = margen >= kAnchoMasAncho + 2 * kAire;
        for (const Sitio& s : sitios) {
            auto o = s.caja.lock();
            RectTransform* r = o ? o->getComponent<RectTransform>() : nullptr;
            if (!r) continue;
            if (aLosLados) {
                r->setAnchors(kCentro, kCentro);
                r->setAnchoredPosition({s.lado * (kAnchoDiseno * 0.5f + margen * 0.5f), s.altura});
            } else {
                r->setAnchors(s.ancla, s.ancla);
                r->setAnchoredPosition(s.pos);
            }
        }
    }

    static constexpr float kAnchoMasAncho = 620.0f;  // "Otro baile"
    static constexpr float kAire = 40.0f;            // between a column and its edges
};

// A button in a box of its own, which the layout moves with its shadow.
Button& botonColocado(Engine& e, BotonesDelBaile& colocar, std::string nombre, GameObject& canvas,
                      BotonesDelBaile::Sitio sitio, Vector2 size, std::string etiqueta,
                      EstiloBoton estilo) {
    GameObject& caja = look::caja(e, "Sitio" + nombre, canvas, sitio.pos, size, sitio.ancla);
    sitio.caja = caja.handle();
    colocar.sitios.push_back(sitio);
    return boton(e, std::move(nombre), caja, {0, 0}, size, std::move(etiqueta), estilo);
}

// Under the title: the same dance again (the stored one, as navigation reads
// it) and its music again from its beginning.
void otraVez(Engine& e, GameObject& canvas, BotonesDelBaile& colocar, sceneManager& navegacion) {
    EstiloBoton pequeno = kBotonSecundario;
    pequeno.letra = 42.0f;
    Button& otra =
        botonColocado(e, colocar, "BotonOtraVez", canvas, {kArriba, {-190, -370}, -1, 90},
                      {320, 110}, segunIdioma(e, "Otra vez", "Again"), pequeno);
    alPulsar<sceneManager>(otra, navegacion, [](sceneManager& s) { s.goToDance(); });
    Button& musica =
        botonColocado(e, colocar, "BotonMusica", canvas, {kArriba, {190, -370}, -1, -90},
                      {320, 110}, segunIdioma(e, "Música", "Music"), pequeno);
    musica.onClick.add([] {
        if (auto* m = reproductorMusica("BotonMusica")) m->PlayClick();
    });
}

// Another dance, and home.
void navegacionBaile(Engine& e, GameObject& canvas, BotonesDelBaile& colocar,
                     sceneManager& navegacion) {
    Button& otro =
        botonColocado(e, colocar, "BotonOtroBaile", canvas, {kAbajo, {0, 400}, 1, 110}, {620, 170},
                      segunIdioma(e, "Otro baile", "Another dance"), kBotonPrincipal);
    alPulsar<sceneManager>(otro, navegacion, [](sceneManager& s) { s.goToDanceSelect(); });
    Button& inicio = botonColocado(e, colocar, "BotonInicio", canvas, {kAbajo, {0, 200}, 1, -100},
                                   {560, 140}, segunIdioma(e, "Inicio", "Home"), kBotonSecundario);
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
    auto& colocar = canvas.addComponent<BotonesDelBaile>();
    otraVez(e, canvas, colocar, navegacion);
    navegacionBaile(e, canvas, colocar, navegacion);
    Grabacion grabacion = construirGrabacion(e, canvas);  // the recording and its result panel
    alPulsar<sceneManager>(grabacion.atras, navegacion,
                           [](sceneManager& s) { s.goToDanceSelect(); });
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
