/*
 * Carries out the splash menu's buttons: scene changes, the swap between menu and settings panel,
 * and the store links, read from Settings and handed to the clipboard or the system's opener. The
 * settings button and the panel's close button share one toggle, whose state is settingsMostrado.
 */
#include "app/splashScript.h"

#include "common/MusicManager.h"
#include "common/SceneNames.h"
#include "platform/engine/Engine.h"
#include "platform/settings/Settings.h"
#include "platform/system/Clipboard.h"
#include "platform/system/UrlOpener.h"

namespace bc {

namespace {
// Locks the handle at each use, so an object that was never assigned or is already destroyed is
// skipped.
void mostrar(const std::weak_ptr<GameObject>& objeto, bool visible) {
    if (auto o = objeto.lock()) o->setActive(visible);
}
}  // namespace

void splashScript::startPressed() {
    if (auto* m = reproductorMusica("splashScript.startPressed")) m->StopAll();
    engine().loadScene(escenas::kPonerCaras);
}

void splashScript::settingsPressed() {
    // The scene is built with the panel inactive, matching the initial 0, so the first press opens
    // it and the second brings the menu back.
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
    engine().log().info("splashScript.policy: the privacy-policy page is not available yet");
}

void splashScript::AdSettings() {
    engine().log().info("splashScript.AdSettings: the ad-consent popup is not available yet");
}

void splashScript::moreapps() {
    engine().log().info("splashScript.moreapps: the more-apps interstitial is not available yet");
}

}  // namespace bc
