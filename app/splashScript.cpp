#include "app/splashScript.h"

#include "ads/PubliController.h"
#include "common/MusicManager.h"
#include "common/SceneNames.h"
#include "consent/QorGDPRPopup.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/settings/Settings.h"
#include "platform/system/Clipboard.h"
#include "platform/system/UrlOpener.h"

namespace bc {

namespace {
void mostrar(const std::weak_ptr<GameObject>& objeto, bool visible) {
    if (auto o = objeto.lock()) o->setActive(visible);
}

// An interstitial request of the menu, when there is a mediation controller to take it.
void pedirInter(int ubicacion, std::string_view quien) {
    if (!PubliController::publiController) {
        logWarning(std::string(quien) + ": no ad mediation; no interstitial " +
                   std::to_string(ubicacion));
        return;
    }
    PubliController::cargarInter(ubicacion);
}
}  // namespace

std::function<bool(const std::string&)> splashScript::mostrarURL;

void splashScript::update() {
    // Quietly: the menu may run without the mediation, and this runs every frame.
    if (PubliController::publiController) PubliController::publiController->OcultarBanners();
}

void splashScript::startPressed() {
    if (auto* m = reproductorMusica("splashScript.startPressed")) m->StopAll();
    engine().loadScene(escenas::kPonerCaras);
    pedirInter(0, "splashScript.startPressed");
}

void splashScript::settingsPressed() {
    if (settingsMostrado == 0) {
        mostrar(panelSettings, true);
        mostrar(panelSettingsFondo, false);
        settingsMostrado = 1;
    } else if (settingsMostrado == 1) {
        mostrar(panelSettings, false);
        mostrar(panelSettingsFondo, true);
        settingsMostrado = 0;
    }
}

void splashScript::Shareapp() {
    Services& s = engine().services();
    s.get<Clipboard>().setText(s.get<Settings>().storePageUrl);
}

void splashScript::rateus() {
    Services& s = engine().services();
    s.get<UrlOpener>().open(s.get<Settings>().storeAppUrl);
}

void splashScript::goToSplash() {
    engine().loadScene(escenas::kSplash);
}

void splashScript::policy() {
    const std::string& url = engine().services().get<Settings>().privacyPolicyUrl;
    if (!mostrarURL || !mostrarURL(url))
        logWarning("splashScript.policy: no in-app web view; the privacy policy stays closed");
}

void splashScript::AdSettings() {
    if (!QorGDPRPopup::esta) {
        logWarning("splashScript.AdSettings: no ad-consent popup");
        return;
    }
    QorGDPRPopup::esta->mostrarPopupGDPR();
}

void splashScript::moreapps() {
    pedirInter(1, "splashScript.moreapps");
}

}  // namespace bc
