#include "ads/ConstruirPubli.h"

#include <string>

#include "ads/PubliController.h"
#include "common/SceneNames.h"
#include "platform/engine/Engine.h"

namespace bc {

PubliController& construirPubli(Engine& engine) {
    PubliController& publi = engine.createObject("PubliController").addComponent<PubliController>();
    publi.versionApp = "1.0";
    // One banner, two interstitials (scene changes; the more-apps button), one
    // rewarded video: the placements the configuration gives.
    publi.ordenPorDefectoBanners = {"Admob-Facebook-Nuestra"};
    publi.ordenPorDefectoInters = {"Admob-Ludora-Facebook-Nuestra", "Nuestra-Admob"};
    publi.ordenPorDefectoIncentivados = {"Admob-Facebook-Ludora-Nuestra"};
    // Banners on the menus; no interstitial on arrival at start-up, the menu, the
    // photo screen (the user is busy framing a face) or a dance (it is recording).
    using namespace escenas;
    publi.escenasConBanners = std::string(kSplash) + "," + std::string(kElegirEscena);
    publi.escenasSinInters =
        std::string(kInicio) + "," + std::string(kSplash) + "," + std::string(kPonerCaras);
    for (int baile = 1; baile <= 8; ++baile) {
        publi.escenasSinInters += "," + std::string(escenaBaile(baile));
    }
    return publi;
}

}  // namespace bc
