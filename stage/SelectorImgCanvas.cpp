/*
 * Button handlers that either write a choice to the preference store or switch a panel. The
 * delayed variants start a routine that waits and then goes through the same helper as the
 * immediate ones.
 */
#include "stage/SelectorImgCanvas.h"

#include "common/SceneNames.h"
#include "common/StoredEntries.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"

namespace bc {

namespace {
void mostrarPanel(const std::weak_ptr<GameObject>& panel, bool si) {
    // An object being destroyed can still be locked, so its state is checked too.
    if (auto p = panel.lock(); p && !p->destroying()) p->setActive(si);
}
}  // namespace

void SelectorImgCanvas::SetMarco(int n) {
    PreferenceStore& prefs = engine().services().get<PreferenceStore>();
    prefs.setInt(claves::kMarco, n);
    prefs.flush();
}

void SelectorImgCanvas::SetBaile(int n) {
    PreferenceStore& prefs = engine().services().get<PreferenceStore>();
    prefs.setInt(claves::kBaile, n);
    // Flushed before the scene change, so the choice is already stored when the next scene is
    // asked for.
    prefs.flush();
    // A number outside 1 to 4 is stored all the same: 7 keeps "baile" = 7 and opens the fallback
    // scene.
    engine().loadScene(n >= 1 && n <= 4 ? escenas::escenaBaile(n) : escenas::kRitmoDeLaNoche);
}

void SelectorImgCanvas::ActivarBoton(const std::weak_ptr<GameObject>& boton) {
    if (auto b = boton.lock()) {
        if (auto* button = b->getComponent<Button>()) button->setInteractable(true);
    }
}

void SelectorImgCanvas::Activar(const std::weak_ptr<GameObject>& PanelAActivar) {
    mostrarPanel(PanelAActivar, true);
}

void SelectorImgCanvas::ActivarDelay(const std::weak_ptr<GameObject>& PanelAActivar) {
    startRoutine(mostrarTras(PanelAActivar, kRetrasoMostrar, true));
}

void SelectorImgCanvas::Desactivar(const std::weak_ptr<GameObject>& PanelAActivar) {
    mostrarPanel(PanelAActivar, false);
}

void SelectorImgCanvas::DesactivarDelay(const std::weak_ptr<GameObject>& PanelAActivar) {
    startRoutine(mostrarTras(PanelAActivar, kRetrasoOcultar, false));
}

// `panel` is taken by value because the caller's reference may be gone once the routine resumes;
// being weak, it doesn't keep the panel alive meanwhile.
Routine SelectorImgCanvas::mostrarTras(std::weak_ptr<GameObject> panel, float segundos,
                                       bool mostrar) {
    co_await waitSeconds(segundos);
    mostrarPanel(panel, mostrar);
}

}  // namespace bc
