/*
 * Moves between scenes and carries the chosen dance across them in the preference store:
 * goToDance(int) writes the number, and the form without arguments reads it back. Where the music
 * changes, that is done before the scene is requested, and a null player skips only the music.
 */
#include "app/sceneManager.h"

#include <string>

#include "common/MusicManager.h"
#include "common/SceneNames.h"
#include "common/StoredEntries.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"

namespace bc {

void sceneManager::startPressed() {
    if (auto* m = reproductorMusica("sceneManager.startPressed")) m->StopAll();
    engine().loadScene(escenas::kPonerCaras);
}

void sceneManager::goToDanceSelect() {
    if (auto* m = reproductorMusica("sceneManager.goToDanceSelect")) m->StopAll();
    engine().loadScene(escenas::kElegirEscena);
}

void sceneManager::goToDance() {
    const int baile = engine().services().get<PreferenceStore>().getInt(claves::kBaile, 1);
    std::string_view escena = escenas::escenaBaile(baile);
    engine().loadScene(escena.empty() ? escenas::kRitmoDeLaNoche : escena);
}

void sceneManager::goToDance(int n) {
    PreferenceStore& prefs = engine().services().get<PreferenceStore>();
    // Stored as given, before the fallback below: 9 loads dance 1 here, but a later goToDance()
    // reads 9 and loads kRitmoDeLaNoche.
    prefs.setInt(claves::kBaile, n);
    prefs.flush();
    std::string_view escena = escenas::escenaBaile(n);
    engine().loadScene(escena.empty() ? escenas::escenaBaile(1) : escena);
}

void sceneManager::goToSplash() {
    if (auto* m = reproductorMusica("sceneManager.goToSplash")) {
        // Stopping comes first; the other way round it would silence the menu music just started.
        m->StopAll();
        m->playSplash();
    }
    engine().loadScene(escenas::kSplash);
}

// Banners come with the ad mediation; until it runs these do nothing.
void sceneManager::ponerBanner() {}
void sceneManager::quitarBanner() {}

}  // namespace bc
