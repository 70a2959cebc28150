/*
 * Turns stored numbers into what the stage shows and plays, with a fallback for each one out of
 * range. The steps in `awake` are independent: a missing face holder or an empty frame list logs a
 * warning and the music still starts. The faces depend on `MaterialMaster::instance` being set by
 * then, so the holder has to wake first. `ElegirBaile` starts its music through the same function
 * as `awake`.
 */
#include "stage/GestorBailarines.h"

#include <array>
#include <string>

#include "common/MusicManager.h"
#include "common/StoredEntries.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/SpriteRenderer.h"
#include "stage/MaterialMaster.h"

namespace bc {

// With 5 frames, number 3 gives 2 and number 7 gives 0. Callers must check for -1 before indexing.
int GestorBailarines::indiceMarco(int marco, int cuantos) {
    if (cuantos <= 0) return -1;
    return (marco >= 1 && marco <= cuantos) ? marco - 1 : 0;
}

// Does nothing when there is no music player.
void GestorBailarines::musicaDeBaile(int n) {
    MusicManager* m = reproductorMusica("GestorBailarines");
    if (!m) return;
    static constexpr std::array<void (MusicManager::*)(), 8> kPistas = {
        &MusicManager::PlayB1, &MusicManager::PlayB2, &MusicManager::PlayB3,
        &MusicManager::PlayB4, &MusicManager::PlayB5, &MusicManager::PlayB6,
        &MusicManager::PlayB7, &MusicManager::PlayB8,
    };
    // Any number outside the dances plays dance 1's track.
    const std::size_t i = (n >= 1 && n <= 8) ? static_cast<std::size_t>(n - 1) : 0;
    (m->*kPistas[i])();
}

void GestorBailarines::awake() {
    const PreferenceStore& prefs = engine().services().get<PreferenceStore>();
    // The default 0 is no dance number, so with nothing stored dance 1's track plays.
    const int baile = prefs.getInt(claves::kBaile, 0);
    const int marco = prefs.getInt(claves::kMarco, 1);

    // Every face part shares the holder's one material.
    if (MaterialMaster::instance) {
        auto cara = MaterialMaster::instance->getMaterial();
        for (GameObject* o : engine().findGameObjectsWithTag("Foto")) {
            if (auto* r = o->getComponent<Renderer>()) r->setSharedMaterial(cara);
        }
    } else {
        engine().log().warning(
            "aaa GestorBailarines-38: no face material holder; the dancers keep their faces");
    }

    const auto objetosMarco = engine().findGameObjectsWithTag("Marco");
    const int indice = indiceMarco(marco, static_cast<int>(marcos.size()));
    if (!objetosMarco.empty()) {
        if (indice < 0) {
            engine().log().warning(
                "aaa GestorBailarines-45: no frame pictures; the frames stay empty");
        } else {
            // The two differ only when the fallback was taken: a stored 0 gives index 0 against
            // -1.
            if (indice != marco - 1)
                engine().log().warning("aaa GestorBailarines-48: frame " + std::to_string(marco) +
                                       " does not exist; showing the first");
            for (GameObject* o : objetosMarco) {
                if (auto* r = o->getComponent<SpriteRenderer>())
                    r->sprite = marcos[static_cast<std::size_t>(indice)];
            }
        }
    }

    musicaDeBaile(baile);
}

void GestorBailarines::ElegirBaile(int n) {
    PreferenceStore& prefs = engine().services().get<PreferenceStore>();
    // Stored as given, even out of range; the fallback to dance 1 is applied when the number is
    // used.
    prefs.setInt(claves::kBaile, n);
    prefs.flush();
    musicaDeBaile(n);
}

}  // namespace bc
