/*
 * Lays out the dance choice from boxes, images, texts and buttons, and routes its taps through the
 * one SelectorImgCanvas added to the canvas. That component is made first because the buttons are
 * bound to it, while buttons that open a panel are bound only once the panel exists. Parts built
 * later are drawn over earlier ones, so the order of the calls in construirEleccion matters. Tap
 * handlers hold weak handles to the panels and the ring, so they don't keep them alive. Frames and
 * dances are both numbered from 1.
 */
#include "stage/ConstruirEleccion.h"

#include <string>
#include <vector>

#include "common/AppLook.h"
#include "platform/ui/RectTransform.h"
#include "stage/ArteEscenario.h"
#include "stage/MaterialFace.h"
#include "stage/ResaltarMarco.h"
#include "stage/SelectorImgCanvas.h"

namespace bc {

using namespace look;

namespace {

// The face in an oval; until a face is made it stays empty (transparent).
void caraEnOvalo(Engine& e, GameObject& padre, std::string nombre, Vector2 size) {
    GameObject& cara = caja(e, std::move(nombre), padre, {0, 0}, size);
    Image& img = imagen(cara, nullptr, Color(1, 1, 1, 0));
    // Half the width turns the top and bottom into half circles: 90 on the 180 x 216 preview
    // leaves 36 of straight side between them.
    img.cornerRadius = size.x * 0.5f;
    // The preview's oval sits inside a button, and the tap has to reach that button.
    img.raycastTarget = false;
    cara.addComponent<MaterialFace>().imagenCaraCargada_1 = img.handle<Image>();
}

// The face preview, a pale oval for it; a tap shows it large.
Button& vistaCara(Engine& e, GameObject& canvas) {
    GameObject& marco = caja(e, "CaraMarco", canvas, {0, 570}, {200, 236});
    Image& fondo = imagen(marco, nullptr, Color(1, 1, 1, 0.35f));
    fondo.cornerRadius = 100;
    caraEnOvalo(e, marco, "CaraElegida", {180, 216});
    // Returned with no action yet: construirEleccion binds it after panelCara has built what it
    // opens.
    return marco.addComponent<Button>();
}

// The face large, over the choice, until "Done": closing it asks for an
// interstitial first (Desactivar), as leaving a panel does.
GameObject& panelCara(Engine& e, GameObject& canvas, SelectorImgCanvas& selector) {
    GameObject& panel = cubre(e, "PanelCara", canvas);
    imagen(panel, nullptr, Color(0.06f, 0.02f, 0.14f, 0.8f));  // catches the taps meant for the choice
    GameObject& tarjeta = caja(e, "PanelCara tarjeta", panel, {0, 60}, {820, 1040});
    Image& fondo = imagen(tarjeta, nullptr, kBlanco);
    fondo.cornerRadius = 64;
    texto(e, "PanelCara titulo", tarjeta, {0, 410}, {760, 110},
          segunIdioma(e, "¡Así bailarás!", "This is how you'll dance!"), {58.0f, kTinta, true});
    GameObject& ovalo = caja(e, "PanelCara ovalo", tarjeta, {0, 20}, {480, 576});
    // The glow shows as a rim round the 440 x 528 face, 20 wide at the sides and 24 at the top and
    // bottom.
    Image& luz = imagen(ovalo, nullptr, Color(0.55f, 0.35f, 0.85f, 0.25f));
    luz.cornerRadius = 240;
    luz.raycastTarget = false;
    caraEnOvalo(e, ovalo, "PanelCara cara", {440, 528});
    Button& listo = boton(e, "BotonCerrarPanelCara", tarjeta, {0, -390}, {520, 150},
                          segunIdioma(e, "¡Listo!", "Done!"));
    std::weak_ptr<GameObject> estePanel = panel.handle();
    alPulsar<SelectorImgCanvas>(listo, selector,
                                [estePanel](SelectorImgCanvas& s) { s.Desactivar(estePanel); });
    // Hidden only once it is complete; the tap on the preview activates it.
    panel.setActive(false);
    return panel;
}

// Shown for a moment when a frame is chosen.
GameObject& avisoMarco(Engine& e, GameObject& canvas) {
    GameObject& aviso = caja(e, "PanelMarcoElegido", canvas, {0, 280}, {620, 110});
    Image& fondo = imagen(aviso, nullptr, kMorado);
    fondo.cornerRadius = 55;
    // The note lies across the row of thumbnails, at the same y of 280, so its background must not
    // take their taps.
    fondo.raycastTarget = false;
    texto(e, "PanelMarcoElegido texto", aviso, {0, 0}, {580, 100},
          segunIdioma(e, "¡Marco elegido!", "Frame chosen!"), {48.0f, kBlanco, true});
    aviso.setActive(false);
    return aviso;
}

// What marcos hands to elegirMarco: botones[k] belongs to frame k + 1. The buttons have no action
// yet, because the note they show is built after them, to be drawn on top.
struct Marcos {
    std::vector<Button*> botones;
    ResaltarMarco* resaltar;
};

Marcos marcos(Engine& e, GameObject& canvas) {
    std::vector<Button*> botones;
    texto(e, "TituloMarcos", canvas, {0, 410}, {900, 70},
          segunIdioma(e, "Elige un marco", "Pick a frame"), {46.0f, kBlanco, true});
    const auto& sprites = marcosBaile();
    const float paso = 126.0f;
    // The ring behind the chosen thumbnail, drawn before them.
    GameObject& anillo = caja(e, "MarcoResaltado", canvas, {0, 280}, {120, 198});
    // At 120 x 198 behind boxes of 100 x 178, the ring shows 10 on every side.
    Image& luz = imagen(anillo, nullptr, kAmarillo);
    luz.cornerRadius = 18;
    luz.raycastTarget = false;
    auto& resaltar = anillo.addComponent<ResaltarMarco>();
    resaltar.anillo = anillo.handle();
    for (std::size_t k = 0; k < sprites.size(); ++k) {
        const int n = static_cast<int>(k) + 1;
        // Centres the row whatever the number of frames: five would stand at -252, -126, 0, 126
        // and 252, four at -189, -63, 63 and 189.
        const float x =
            (static_cast<float>(k) - (static_cast<float>(sprites.size()) - 1) * 0.5f) * paso;
        GameObject& o = caja(e, "BotonMarco" + std::to_string(n), canvas, {x, 280}, {100, 178});
        Image& img = imagen(o, sprites[k], kBlanco);
        img.preserveAspect = true;
        botones.push_back(&o.addComponent<Button>());
        // Filled in the same order as the buttons, so entry k is the place of frame k + 1, the
        // number elegir receives.
        resaltar.posiciones.push_back(x);
    }
    return {botones, &resaltar};
}

// A frame's button stores it, rings it and shows the note, which hides itself again.
void elegirMarco(const Marcos& m, SelectorImgCanvas& selector, GameObject& aviso) {
    std::weak_ptr<ResaltarMarco> resaltar = m.resaltar->handle<ResaltarMarco>();
    for (std::size_t k = 0; k < m.botones.size(); ++k) {
        const int n = static_cast<int>(k) + 1;
        std::weak_ptr<GameObject> panel = aviso.handle();
        // The number and the handles are copied into the handler, since the loop's variables are
        // gone by the time of a tap.
        alPulsar<SelectorImgCanvas>(*m.botones[k], selector,
                                    [n, panel, resaltar](SelectorImgCanvas& s) {
                                        s.SetMarco(n);
                                        if (auto r = resaltar.lock()) r->elegir(n);
                                        // Shown first, then asked to hide after the delay; both
                                        // calls act on the same note.
                                        s.Activar(panel);
                                        s.DesactivarDelay(panel);
                                    });
    }
}

void bailes(Engine& e, GameObject& canvas, SelectorImgCanvas& selector,
            const std::function<NombreBaile(int)>& nombre, std::function<void(int)> abrir) {
    // Dances 1 to 4 fill the left column and 5 to 8 the right, in rows 190 apart. Dance 6 gets x =
    // 245 and row (6 - 1) % 4 = 1, so y = -100.
    for (int n = 1; n <= 8; ++n) {
        const bool navidad = n > 4;
        const float x = navidad ? 245.0f : -245.0f;
        const float y = 90.0f - 190.0f * static_cast<float>((n - 1) % 4);
        // A copy, so the smaller lettering stays out of the shared style.
        EstiloBoton estilo = navidad ? kBotonNavidad : kBotonPrincipal;
        estilo.letra = 40.0f;
        const NombreBaile nb = nombre(n);
        const std::string id = "BotonBaile" + std::to_string(n);
        Button& b = boton(e, id, canvas, {x, y}, {460, 165}, segunIdioma(e, nb.es, nb.en), estilo);
        // The label is found by the button's name plus " texto" and moved clear of the thumbnail:
        // that ends at -125, and the label, 330 wide about 50, begins at -115. Christmas labels
        // also drop 14 to make room for the line above them.
        if (auto* etiqueta = b.gameObject().transform().find(id + " texto")) {
            auto* r = etiqueta->gameObject().getComponent<RectTransform>();
            r->setAnchoredPosition({50, navidad ? -14.0f : 0.0f});
            r->setSizeDelta({330, 160});
        }
        GameObject& miniatura = caja(e, id + " escenario", b.gameObject(), {-165, 0}, {80, 142});
        Image& img = imagen(miniatura, fondoBaile(n), kBlanco);
        img.cornerRadius = 14;
        img.raycastTarget = false;
        if (navidad) {
            texto(e, id + " navidad", b.gameObject(), {50, 48}, {330, 46},
                  segunIdioma(e, "❄ Navidad", "❄ Christmas"), {32.0f, Color(1, 0.9f, 0.5f), true});
        }
        // `abrir` is copied into each handler; moving it would leave the later buttons with an
        // empty function.
        alPulsar<SelectorImgCanvas>(b, selector, [n, abrir](SelectorImgCanvas&) { abrir(n); });
    }
}

}  // namespace

SelectorImgCanvas& construirEleccion(Engine& e, GameObject& canvas,
                                     const std::function<NombreBaile(int)>& nombre,
                                     std::function<void(int)> abrirBaile) {
    SelectorImgCanvas& selector = canvas.addComponent<SelectorImgCanvas>();
    Button& verCara = vistaCara(e, canvas);
    const Marcos botonesMarco = marcos(e, canvas);
    bailes(e, canvas, selector, nombre, std::move(abrirBaile));
    GameObject& aviso = avisoMarco(e, canvas);
    // Needs both the buttons and the note, so it comes after the two calls that build them.
    elegirMarco(botonesMarco, selector, aviso);
    GameObject& cara = panelCara(e, canvas, selector);  // last: drawn over the rest
    std::weak_ptr<GameObject> panel = cara.handle();
    alPulsar<SelectorImgCanvas>(verCara, selector, [panel](SelectorImgCanvas& s) { s.Activar(panel); });
    return selector;
}

}  // namespace bc
