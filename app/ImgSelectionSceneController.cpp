#include "app/ImgSelectionSceneController.h"

#include "common/SceneNames.h"
#include "common/StoredEntries.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"

namespace bc {

void ImgSelectionSceneController::start() {
    engine().services().get<PreferenceStore>().setInt(claves::kStopLoading,
                                                      0);  // no flush: one run only
    startRoutine(puntosCargando());
}

void ImgSelectionSceneController::update() {
    // The phone's back button arrives as Escape.
    if (engine().services().get<Input>().getKeyDown(Key::Escape)) engine().loadScene(escenas::kMenu);
}

void ImgSelectionSceneController::homePulsado() {
    engine().loadScene(escenas::kMenu);
}

Routine ImgSelectionSceneController::puntosCargando() {
    if (engine().services().get<PreferenceStore>().getInt(claves::kStopLoading, 0) != 0) co_return;
    co_await waitSeconds(0.25);
    const char* texto = nullptr;
    switch (pointActual) {
        case 0:
            texto = "Loading.";
            pointActual = 1;
            break;
        case 1:
            texto = "Loading..";
            pointActual = 2;
            break;
        case 2:
            texto = "Loading...";
            pointActual = 3;
            break;
        case 3:
            texto = "Loading";
            pointActual = 0;
            break;
        default:
            break;
    }
    if (auto t = LoadingText.lock(); t && texto) t->text = texto;
    // A fresh run each step, as the dots always did: a stop is seen at the next check.
    startRoutine(puntosCargando());
}

}  // namespace bc
