#include "app/splashScript.h"

#include <gtest/gtest.h>

#include "common/MusicManager.h"
#include "common/SceneNames.h"
#include "tests/app/AppTestSupport.h"

namespace bc {
namespace {

using test::AppRig;

// The app launched and the splash menu past its first two seconds.
void atTheMenu(AppRig& rig) {
    rig.open(escenas::kInicio);
    rig.host.runFor(2.1);
    ASSERT_EQ(rig.scene(), escenas::kSplash);
}

bool shown(AppRig& rig, std::string_view name) {
    return rig.host.find(name) != nullptr;
}

TEST(splashScript, TheSettingsButtonTogglesThePanelAndTheMenu) {
    AppRig rig;
    atTheMenu(rig);
    splashScript& splash = rig.component<splashScript>("Canvas");
    EXPECT_FALSE(shown(rig, "PanelSettings"));
    EXPECT_TRUE(shown(rig, "MenuPrincipal"));

    ASSERT_TRUE(rig.tap("BotonAjustes"));
    EXPECT_TRUE(shown(rig, "PanelSettings"));
    EXPECT_FALSE(shown(rig, "MenuPrincipal"));
    EXPECT_EQ(splash.settingsMostrado, 1);

    ASSERT_TRUE(rig.tap("BotonAjustes"));
    EXPECT_FALSE(shown(rig, "PanelSettings"));
    EXPECT_TRUE(shown(rig, "MenuPrincipal"));
    EXPECT_EQ(splash.settingsMostrado, 0);

    // The panel's own close button toggles too.
    ASSERT_TRUE(rig.tap("BotonAjustes"));
    ASSERT_TRUE(rig.tap("BotonCerrar"));
    EXPECT_FALSE(shown(rig, "PanelSettings"));
    EXPECT_TRUE(shown(rig, "MenuPrincipal"));
}

TEST(splashScript, AnyOtherToggleValueChangesNothing) {
    AppRig rig;
    atTheMenu(rig);
    splashScript& splash = rig.component<splashScript>("Canvas");
    splash.settingsMostrado = 2;
    splash.settingsPressed();
    EXPECT_EQ(splash.settingsMostrado, 2);
    EXPECT_FALSE(shown(rig, "PanelSettings"));
    EXPECT_TRUE(shown(rig, "MenuPrincipal"));
}

TEST(splashScript, StartStopsTheMusicAndOpensThePhotoScene) {
    AppRig rig;
    atTheMenu(rig);
    ASSERT_TRUE(MusicManager::Instance->splash.lock()->isPlaying());
    ASSERT_TRUE(rig.tap("BotonEmpezar"));
    EXPECT_EQ(rig.scene(), escenas::kPonerCaras);
    EXPECT_FALSE(MusicManager::Instance->splash.lock()->isPlaying());
}

TEST(splashScript, ShareCopiesTheStorePageAndRateOpensTheStoreApp) {
    AppRig rig;
    rig.host.settings().storePageUrl = "https://play.example/store/apps/details?id=bailacaras";
    rig.host.settings().storeAppUrl = "market://details?id=bailacaras";
    atTheMenu(rig);
    ASSERT_TRUE(rig.tap("BotonAjustes"));
    ASSERT_TRUE(rig.tap("BotonCompartir"));
    EXPECT_EQ(rig.host.clipboard().text(), "https://play.example/store/apps/details?id=bailacaras");
    EXPECT_EQ(rig.host.clipboard().setCount(), 1);
    EXPECT_TRUE(rig.host.urlOpener().opened.empty()) << "sharing shows nothing";

    ASSERT_TRUE(rig.tap("BotonValorar"));
    EXPECT_EQ(rig.host.urlOpener().opened,
              std::vector<std::string>{"market://details?id=bailacaras"});
}

TEST(splashScript, TheAdAndPolicyHooksAreHarmless) {
    AppRig rig;
    atTheMenu(rig);
    ASSERT_TRUE(rig.tap("BotonMasApps"));
    ASSERT_TRUE(rig.tap("BotonAjustes"));
    ASSERT_TRUE(rig.tap("BotonPrivacidad"));
    ASSERT_TRUE(rig.tap("BotonAnuncios"));
    EXPECT_EQ(rig.scene(), escenas::kSplash);
    EXPECT_EQ(rig.appErrors(), std::vector<std::string>{});
}

TEST(splashScript, GoToSplashReloadsTheMenuAndLeavesTheMusicAlone) {
    AppRig rig;
    atTheMenu(rig);
    MusicManager::Instance->PlayB1();
    rig.component<splashScript>("Canvas").goToSplash();
    rig.host.runFrames(1);
    EXPECT_EQ(rig.scene(), escenas::kSplash);
    EXPECT_TRUE(MusicManager::Instance->b1.lock()->isPlaying());
}

}  // namespace
}  // namespace bc
