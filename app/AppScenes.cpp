/*
 * Hands the engine a builder for each scene name, so navigation can load a scene by name alone.
 * Two names share the splash builder, and the dance scenes share one builder that takes a number.
 */
#include "app/AppScenes.h"

#include <string>

#include "common/SceneNames.h"
#include "platform/engine/Engine.h"

namespace bc {

void registerAppScenes(Engine& engine) {
    engine.registerScene(std::string(escenas::kInicio), construirInicio);
    engine.registerScene(std::string(escenas::kSplash), construirSplash);
    // The photo screen's home button goes back to the main menu.
    engine.registerScene(std::string(escenas::kMenu), construirSplash);
    engine.registerScene(std::string(escenas::kPonerCaras), construirPonerCaras);
    engine.registerScene(std::string(escenas::kElegirEscena), construirElegirEscena);
    for (int n = 1; n <= 8; ++n) {
        // The lambda copies n, so each name keeps its own dance number after the loop has moved
        // on.
        engine.registerScene(std::string(escenas::escenaBaile(n)),
                             [n](Engine& e) { construirBaile(e, n); });
    }
    engine.registerScene(std::string(escenas::kRitmoDeLaNoche),
                         [](Engine& e) { construirBaile(e, 0); });
    engine.registerScene(std::string(escenas::kMainScene), construirMainScene);
}

}  // namespace bc
