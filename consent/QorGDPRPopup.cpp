/*
 * Prepares the consent popup, decides whether to show it and stores the answer. inicializarPopup
 * is the static entry point: it works on the instance that start() recorded, binds the link rows
 * to the network controllers, and then uses the stored answer, the country and the language to
 * decide what happens next. The country comes from the analytics controller's class-wide field, so
 * that read must come first for the panel to appear by itself. Both answer buttons end in
 * responder, which saves the choice and hides the panel.
 */
#include "consent/QorGDPRPopup.h"

#include <exception>

#include "ads/PubliController.h"
#include "ads/QorControladorRedParent.h"
#include "common/StoredEntries.h"
#include "consent/QorAnaliticaController.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Utf8Text.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace bc {

QorGDPRPopup* QorGDPRPopup::esta = nullptr;
std::function<void(const std::string&)> QorGDPRPopup::abrirPagina;

const std::string QorGDPRPopup::kTextoGeneralEs =
    "Nos tomamos muy en serio tu derecho a la privacidad y queremos informarte de la manera en "
    "que utilizamos tus datos. Puedes modificar tus preferencias desde el menú de ajustes en el "
    "momento que quieras. \n Recopilamos tus datos para mejorar la experiencia de uso dentro de "
    "la aplicación.Los datos que se comparten con terceros(como los controladores de anuncios y "
    "anunciantes) se utilizan para asegurarnos que recibes un contenido de calidad y relevante "
    "para ti. A continuación puedes ver como nuestros socios utilizan tu información.";

namespace {

// The member states in the Union's own convention (Greece "EL", the United
// Kingdom "UK"), each followed by a comma.
constexpr std::string_view kPaisesUE =
    "DE,AT,BE,BG,CY,HR,DK,SK,SI,ES,EE,FI,FR,EL,HU,IE,IT,LV,LT,LU,MT,NL,PL,PT,UK,CZ,RO,SE,";

PreferenceStore* preferencias() {
    // Null without a running engine or a store; both callers check for it.
    Engine* engine = Engine::current();
    return engine ? engine->services().find<PreferenceStore>() : nullptr;
}

// The first text in the object's hierarchy, inactive parts included.
Text* primerTexto(const std::weak_ptr<GameObject>& objeto) {
    auto o = objeto.lock();
    return o ? o->getComponentInChildren<Text>(true) : nullptr;
}

void ponerTexto(const std::weak_ptr<GameObject>& objeto, std::string_view texto) {
    if (Text* t = primerTexto(objeto)) t->text = std::string(texto);
}

}  // namespace

void QorGDPRPopup::start() {
    // The first popup to start is the one inicializarPopup works on; a later one does not replace
    // it.
    if (!esta) esta = this;
}

void QorGDPRPopup::onDestroy() {
    // Only the recorded popup clears the pointer, which keeps inicializarPopup from using a
    // destroyed object.
    if (esta == this) esta = nullptr;
}

bool QorGDPRPopup::isEurope(std::string_view pais) {
    // The list is in capitals, so the country is raised first: "es" is found as "ES", while "00"
    // is not found.
    return kPaisesUE.find(upperCase(pais)) != std::string_view::npos;
}

bool QorGDPRPopup::isEurope() {
    return isEurope(QorAnaliticaController::pais);
}

void QorGDPRPopup::inicializarPopup() {
    logInfo("aaa QorGDPRPopup-40: inicializarPopup");
    // The call arrives through a static hook, so it may come when no popup has started.
    if (!esta) return;
    // Done before the stored answer is checked, so the links also work when the popup is opened
    // later to change a choice.
    esta->prepararLinks();

    const PreferenceStore* prefs = preferencias();
    // A stored 1 or 2 means the question was answered, and the panel is not raised again from
    // here. A missing store counts as not asked.
    if (prefs && prefs->getInt(claves::kGdprAceptado, 0) != 0) return;
    if (isEurope()) esta->mostrarPopupGDPR();
    // Language and country are separate tests: a device set to Spanish gets the Spanish texts
    // wherever it is.
    if (upperCase(QorAnaliticaController::Get2LetterISOCodeFromSystemLanguage()) == "ES")
        esta->ponerTextosEspanol();
}

void QorGDPRPopup::prepararLinks() {
    const PubliController* publi = PubliController::publiController;
    if (!publi) {
        logWarning("aaa QorGDPRPopup-45: no hay controlador de anuncios; no hay enlaces");
        return;
    }
    auto contenedor = contenedorLinks.lock();
    std::weak_ptr<QorGDPRPopup> self = handle<QorGDPRPopup>();
    for (std::size_t i = 0; i < publi->controladoresRedes.size(); ++i) {
        // Network i always goes with link i. One that is skipped leaves its own row untouched, and
        // the following networks keep their positions.
        auto objeto = publi->controladoresRedes[i].lock();
        QorControladorRedParent* cr =
            objeto ? objeto->getComponent<QorControladorRedParent>() : nullptr;
        // A scene with fewer links than networks, or an object without a network
        // controller, loses that one link and keeps the others.
        if (!cr) {
            logWarning("aaa QorGDPRPopup-52: el objeto " + std::to_string(i) +
                       " no lleva un controlador de red; su enlace queda sin poner");
            continue;
        }
        // With five rows, indices 0 to 4 have a place and a sixth network, index 5, ends in this
        // warning.
        if (!contenedor || i >= contenedor->transform().childCount()) {
            logWarning("aaa QorGDPRPopup-57: no hay enlace " + std::to_string(i) + " para " +
                       cr->nombrePublico);
            continue;
        }
        GameObject& link = contenedor->transform().child(i).gameObject();
        link.setActive(true);
        if (link.transform().childCount() > 0) {
            // The label is the row's first child; a row without one still gets its click handler.
            if (Text* t = link.transform().child(0).gameObject().getComponent<Text>())
                t->text = cr->nombrePublico + " Ads Policy";
        }
        if (Button* boton = link.getComponent<Button>()) {
            // Both handles are weak, so the button keeps neither the popup nor the network
            // controller alive, and a click after either is gone does nothing.
            std::weak_ptr<QorControladorRedParent> red = cr->handle<QorControladorRedParent>();
            boton->onClick.add(self.lock(), [self, red] {
                auto popup = self.lock();
                auto c = red.lock();
                if (popup && c) popup->clickPoliticas(*c);
            });
        }
    }
}

void QorGDPRPopup::mostrarPopupGDPR() {
    if (gameObject().transform().childCount() == 0) {
        logError("aaa QorGDPRPopup-70: el popup no tiene panel");
        return;
    }
    // Child 0 is the panel that construirConsentimiento creates first under the canvas.
    gameObject().transform().child(0).gameObject().setActive(true);
}

void QorGDPRPopup::responder(int respuesta) {
    if (PreferenceStore* prefs = preferencias()) {
        prefs->setInt(claves::kGdprAceptado, respuesta);
        // Written out at once so that the answer is not left waiting for a later save.
        prefs->flush();
    }
    // The panel closes even when there was no store to keep the answer.
    if (gameObject().transform().childCount() > 0)
        gameObject().transform().child(0).gameObject().setActive(false);
}

void QorGDPRPopup::clickAceptar() {
    responder(1);
}

void QorGDPRPopup::clickRechazar() {
    responder(2);
}

void QorGDPRPopup::clickPoliticas(const QorControladorRedParent& cr) {
    // The page opener is a static hook set from outside this class; until it is set, a click only
    // logs the address.
    if (!abrirPagina) {
        logWarning("aaa QorGDPRPopup-90: no hay vista para abrir " + cr.linkPoliticas);
        return;
    }
    abrirPagina(cr.linkPoliticas);
}

void QorGDPRPopup::ponerTextosEspanol() {
    // Each text is replaced on its own: a handle whose object or text is missing is skipped, and
    // the others still change.
    ponerTexto(texto_general, kTextoGeneralEs);
    ponerTexto(pregunta, kPreguntaEs);
    ponerTexto(aceptar, kAceptarEs);
    ponerTexto(rechazar, kRechazarEs);
}

}  // namespace bc
