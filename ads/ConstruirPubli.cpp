#include "ads/ConstruirPubli.h"

#include <string>
#include <string_view>
#include <vector>

#include "ads/PubliController.h"
#include "common/AppVersion.h"
#include "common/SceneNames.h"
#include "platform/engine/Engine.h"

namespace bc {

namespace {

// Scene names joined by commas. Appending piece by piece also keeps GCC 12's
// false -Wrestrict on `"," + std::string(...)` at -O3 away.
std::string conComas(const std::vector<std::string_view>& nombres) {
    std::string lista;
    for (std::string_view nombre : nombres) {
        if (!lista.empty()) lista += ',';
        lista += nombre;
    }
    return lista;
}

}  // namespace

PubliController& construirPubli(Engine& engine) {
    PubliController& publi = engine.createObject("PubliController").addComponent<PubliController>();
    publi.versionApp = kVersionApp;
    // One banner, two interstitials (scene changes; the more-apps button), one
    // rewarded video: the placements the configuration gives.
    publi.ordenPorDefectoBanners = {"Admob-Facebook-Nuestra"};
    publi.ordenPorDefectoInters = {"Admob-Ludora-Facebook-Nuestra", "Nuestra-Admob"};
    publi.ordenPorDefectoIncentivados = {"Admob-Facebook-Ludora-Nuestra"};
    // Banners on the menus ("Menu" is the splash menu under another name); no
    // interstitial on arrival at start-up, the menu, the photo screen (the user
    // is busy framing a face) or a dance (it is recording).
    using namespace escenas;
    publi.escenasConBanners = conComas({kSplash, kMenu, kElegirEscena});
    std::vector<std::string_view> sinInters = {kInicio, kSplash, kMenu, kPonerCaras};
    for (int baile = 1; baile <= 8; ++baile) sinInters.push_back(escenaBaile(baile));
    publi.escenasSinInters = conComas(sinInters);
    return publi;
}

}  // namespace bc
