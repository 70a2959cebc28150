/*
 * Builds the analytics object first and then the popup's canvas, both kept across scene loads. The
 * panel is filled from top to bottom with the general text, the question, two answer buttons and a
 * column of hidden link rows. The popup then receives handles to the parts it changes later, and
 * its preparation is hooked to the mediation controller through a static callback. The popup finds
 * the panel and the link texts by child position, so the order of creation matters.
 */
#include "consent/ConstruirConsentimiento.h"

#include <string>

#include "ads/PubliController.h"
#include "common/AppLook.h"
#include "common/AppVersion.h"
#include "consent/QorAnaliticaController.h"
#include "consent/QorGDPRPopup.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"

namespace bc {

using namespace look;

namespace {

// The scene's own texts: what any device not set to Spanish reads.
constexpr const char* kTextoGeneral =
    "We take your right to privacy seriously and want you to know how we use your data. You can "
    "change your choice from the settings menu whenever you like. \n We collect your data to "
    "make the app better to use. The data shared with third parties (such as ad networks and "
    "advertisers) are used to make sure you get content of quality that is relevant to you. "
    "Below you can see how our partners use your information.";
constexpr const char* kPregunta = "Keep seeing ads relevant to you?";

// Above every screen's canvas; the full-screen page view stands above it.
constexpr int kOrdenPopup = 40;

constexpr Color kTextoSuave{0.30f, 0.24f, 0.42f, 1.0f};
constexpr Color kFondoLink{0.94f, 0.91f, 0.98f, 1.0f};

void construirAnalitica(Engine& e) {
    GameObject& objeto = e.createObject("QorAnaliticaController");
    QorAnaliticaController& analitica = objeto.addComponent<QorAnaliticaController>();
    analitica.AppID = 0;
    analitica.VersionCode = kVersionApp;
    // The controller drops the space when it reads the device data, so the server receives
    // "BailaCaras".
    analitica.productName = "Baila Caras";
    e.dontDestroyOnLoad(objeto);
}

}  // namespace

QorGDPRPopup& construirConsentimiento(Engine& e) {
    construirAnalitica(e);

    GameObject& raiz = lienzo(e, "GDPRPopup");
    raiz.getComponent<Canvas>()->sortingOrder = kOrdenPopup;
    QorGDPRPopup& popup = raiz.addComponent<QorGDPRPopup>();
    e.dontDestroyOnLoad(raiz);

    // Must stay the canvas's first child: showing the popup and answering it both switch child 0.
    GameObject& panel = cubre(e, "PanelGDPR", raiz);  // child 0: what the popup shows
    imagen(panel, nullptr, kVelo);                    // keeps taps off the screen below
    GameObject& tarjeta = caja(e, "TarjetaGDPR", panel, {0, 0}, {980, 1720});
    Image& fondoTarjeta = imagen(tarjeta, nullptr);
    fondoTarjeta.cornerRadius = 56;

    Text& general = texto(e, "TextoGeneralGDPR", tarjeta, {0, 440}, {890, 780}, kTextoGeneral,
                          {39.0f, kTextoSuave, false, TextAnchor::UpperLeft});
    general.lineSpacing = 1.1f;
    Text& pregunta = texto(e, "PreguntaGDPR", tarjeta, {0, -40}, {880, 130}, kPregunta,
                           {44.0f, kTinta, true, TextAnchor::MiddleCenter});

    const EstiloBoton estilo{kAmarillo, kTinta, 48.0f, true};
    Button& aceptar = boton(e, "AceptarGDPR", tarjeta, {-220, -200}, {400, 120}, "Accept", estilo);
    alPulsar<QorGDPRPopup>(aceptar, popup, [](QorGDPRPopup& p) { p.clickAceptar(); });
    Button& rechazar =
        boton(e, "RechazarGDPR", tarjeta, {220, -200}, {400, 120}, "Reject", kBotonSecundario);
    alPulsar<QorGDPRPopup>(rechazar, popup, [](QorGDPRPopup& p) { p.clickRechazar(); });

    // One row per network; the popup labels and binds those the mediation has.
    GameObject& links = caja(e, "LinksGDPR", tarjeta, {0, -570}, {880, 500});
    // With five links each row gets 100 units. Centres run from 250 - 50 = 200 for the first to
    // 250 - 450 = -200 for the last, and a height of 90 leaves a gap of 10 between rows.
    const float alto = 500.0f / kEnlacesGDPR;
    for (int i = 0; i < kEnlacesGDPR; ++i) {
        GameObject& link =
            caja(e, "LinkGDPR" + std::to_string(i + 1), links,
                 {0, 250.0f - alto * (static_cast<float>(i) + 0.5f)}, {880, alto - 10});
        Image& fondoLink = imagen(link, nullptr, kFondoLink);
        // Half the row's height, 45 here, rounds the ends completely.
        fondoLink.cornerRadius = (alto - 10) / 2;
        link.addComponent<Button>();
        // Created empty, and as the row's first child, because prepararLinks writes the network's
        // name into the text of child 0.
        texto(e, "LinkGDPR" + std::to_string(i + 1) + " texto", link, {0, 0}, {840, alto - 10}, "",
              {32.0f, kMorado, true, TextAnchor::MiddleCenter});
        // A row is switched on only when a network is matched to it, so spare rows stay out of
        // sight.
        link.setActive(false);
    }

    // These handles let the popup replace the English texts with the Spanish ones.
    popup.texto_general = general.gameObject().handle();
    popup.pregunta = pregunta.gameObject().handle();
    popup.aceptar = aceptar.gameObject().handle();
    popup.rechazar = rechazar.gameObject().handle();
    popup.contenedorLinks = links.handle();
    // Hidden last, once the whole panel is built; mostrarPopupGDPR switches it on.
    panel.setActive(false);

    // The popup prepares itself once the mediation's network controllers exist.
    PubliController::inicializarPopup = &QorGDPRPopup::inicializarPopup;
    return popup;
}

}  // namespace bc
