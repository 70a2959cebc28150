#include "ads/ConstruirPubli.h"

#include <gtest/gtest.h>

#include "ads/PubliController.h"
#include "platform/engine/Engine.h"

using namespace bc;

// The lists are plain texts the controller searches for a scene's name: the
// exact text is what decides where banners and interstitials appear.
TEST(ConstruirPubli, TheStartUpControllerNamesTheAppsScenesAndPlacements) {
    Engine engine;
    PubliController& publi = construirPubli(engine);
    EXPECT_EQ(publi.gameObject().name(), "PubliController");
    EXPECT_EQ(publi.versionApp, "1.0");
    // "Menu" is the splash menu under another name: its banner, and no interstitial.
    EXPECT_EQ(publi.escenasConBanners, "0_Splash,Menu,0_2_ElegirEscena");
    EXPECT_EQ(publi.escenasSinInters,
              "0_Inicio,0_Splash,Menu,0_PonerCaras,1-Piano,2-Matasuegras,3-Rock,"
              "4-Love is in the air,5-Piano navidad,6-Matasuegra-Navidad,7-Rock-Navidad,"
              "8-Amor Navidad");
    EXPECT_EQ(publi.ordenPorDefectoBanners.size(), 1u);
    EXPECT_EQ(publi.ordenPorDefectoInters.size(), 2u) << "scene changes; the more-apps button";
    EXPECT_EQ(publi.ordenPorDefectoIncentivados.size(), 1u);
}
