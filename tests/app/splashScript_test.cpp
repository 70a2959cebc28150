#include "app/splashScript.h"

#include <gtest/gtest.h>

#include "ads/MoreAppsIOSController.h"
#include "ads/PubliController.h"
#include "platform/ui/Text.h"
#include "common/MusicManager.h"
#include "common/SceneNames.h"
#include "tests/app/AnunciosGuionados.h"
#include "tests/app/AppTestSupport.h"

namespace bc {
namespace {

using test::AnunciosGuionados;
using test::AppRig;
using test::lineas;

// The app launched and the splash menu past its first two seconds.
void atTheMenu(AppRig& rig) {
    rig.open(escenas::kInicio);
    rig.host.runFor(2.1);
    // A fatal check needs a function returning void, and it ends only this helper, not the test
    // that called it.
    ASSERT_EQ(rig.scene(), escenas::kSplash);
}

// Relies on find() giving null for an object that is switched off, which is how a hidden panel
// looks here.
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
    // The field follows the panel: 1 while the settings show, 0 while the menu does.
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
    // 2 is neither of the two states, so the press must leave the field and both panels as they
    // are.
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
    // The two addresses differ, so using one in place of the other would be noticed.
    rig.host.settings().storePageUrl = "https://play.example/store/apps/details?id=bailacaras";
    rig.host.settings().storeAppUrl = "market://details?id=bailacaras";
    atTheMenu(rig);
    // The share and rate buttons are tapped with the settings panel open.
    ASSERT_TRUE(rig.tap("BotonAjustes"));
    ASSERT_TRUE(rig.tap("BotonCompartir"));
    EXPECT_EQ(rig.host.clipboard().text(), "https://play.example/store/apps/details?id=bailacaras");
    EXPECT_EQ(rig.host.clipboard().setCount(), 1);
    EXPECT_TRUE(rig.host.urlOpener().opened.empty()) << "sharing shows nothing";

    ASSERT_TRUE(rig.tap("BotonValorar"));
    // Compares the whole list, so a second opening would fail too.
    EXPECT_EQ(rig.host.urlOpener().opened,
              std::vector<std::string>{"market://details?id=bailacaras"});
}

// The menu up, its lock over, and the mediation configured with the sandbox's
// placements: interstitial 0 paced (per-showing gaps 30, 45, 60 s), interstitial 1
// (more apps) exempt from the pacing.
void atTheMenuWithAds(AppRig& rig, AnunciosGuionados& ads) {
    atTheMenu(rig);
    ASSERT_TRUE(PubliController::manejadoresRedes.has_value());
    ads.take();
}

TEST(splashScript, StartPressedTwiceWithinThePacingGapGetsOneInterstitial) {
    AppRig rig;
    AnunciosGuionados ads(rig);
    atTheMenuWithAds(rig, ads);
    ASSERT_TRUE(rig.tap("BotonEmpezar"));
    EXPECT_EQ(rig.scene(), escenas::kPonerCaras);
    EXPECT_EQ(ads.inters(), std::vector<std::string>{"Admob shows inter 0"});

    rig.engine().loadScene(escenas::kSplash);
    rig.host.runFor(2.1);
    ads.take();
    ASSERT_TRUE(rig.tap("BotonEmpezar"));
    EXPECT_EQ(rig.scene(), escenas::kPonerCaras);
    EXPECT_EQ(ads.inters(), std::vector<std::string>{}) << "the pacing refuses the second";
    EXPECT_EQ(lineas(rig, "aaa11: Cargando Inter 0"), 2) << "both asked";
}

TEST(splashScript, StartAsksForTheInterstitialAfterRequestingThePhotoScene) {
    AppRig rig;
    AnunciosGuionados ads(rig);
    atTheMenuWithAds(rig, ads);
    rig.component<splashScript>("Canvas").startPressed();
    // The request has run at once, the load waits for the frame's end.
    EXPECT_EQ(ads.inters(), std::vector<std::string>{"Admob shows inter 0"});
    EXPECT_EQ(rig.scene(), escenas::kSplash);
    EXPECT_FALSE(MusicManager::Instance->splash.lock()->isPlaying());
    rig.host.runFrames(1);
    EXPECT_EQ(rig.scene(), escenas::kPonerCaras);
}

// More apps right after interstitial 0: refused unless its placement is exempt;
// an exempt one passes and restarts the clock every interstitial shares.
TEST(splashScript, MoreAppsAfterAnInterstitial) {
    for (bool exenta : {false, true}) {
        SCOPED_TRACE(exenta ? "exempt" : "paced");
        AppRig rig;
        if (!exenta) {
            std::string body = *test::readFile(std::string(BC_SOURCE_DIR) +
                                         "/servers/adserver/data/get_app_cliente.json");
            const std::string on = "\"ignorarTiempos\": true";
            ASSERT_NE(body.find(on), std::string::npos);
            body.replace(body.find(on), on.size(), "\"ignorarTiempos\": false");
            rig.host.fakeHttp()->reply("https://ads.test/get_app_cliente", {.body = "[" + body + "]"});
        }
        AnunciosGuionados ads(rig);
        atTheMenuWithAds(rig, ads);
        PubliController::cargarInter(0);
        ASSERT_EQ(ads.inters(), std::vector<std::string>{"Admob shows inter 0"});

        ASSERT_TRUE(rig.tap("BotonMasApps"));
        EXPECT_EQ(ads.inters(), exenta ? std::vector<std::string>{"Nuestra shows inter 1"}
                                     : std::vector<std::string>{});
        if (!exenta) continue;
        // Past the gap that followed interstitial 0, an interstitial 0 would pass
        // again; the more-apps one restarted the clock, so it is refused.
        rig.host.runFor(40);
        ASSERT_TRUE(rig.tap("BotonMasApps"));
        ASSERT_EQ(ads.inters(), std::vector<std::string>{"Nuestra shows inter 1"});
        PubliController::cargarInter(0);
        EXPECT_EQ(ads.inters(), std::vector<std::string>{});
    }
}

TEST(splashScript, ABannerTheSceneLoadPutsUpIsHiddenTheNextFrame) {
    AppRig rig;
    AnunciosGuionados ads(rig);
    atTheMenuWithAds(rig, ads);
    rig.component<splashScript>("Canvas").goToSplash();
    rig.host.runFrames(1);  // the load: every banner hidden, banner 0 put up
    ASSERT_EQ(rig.scene(), escenas::kSplash);
    std::vector<std::string> calls = ads.take();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "Admob shows banner 0");
    rig.host.runFrames(1);
    calls = ads.take();
    EXPECT_EQ(AnunciosGuionados::count(calls, "Admob ocultarBanner"), 1);
    // And so every frame the menu is up.
    rig.host.runFrames(3);
    EXPECT_EQ(AnunciosGuionados::count(ads.take(), "Admob ocultarBanner"), 3);
}

// The coins on the menu: a rewarded video ready brings up the reward button,
// which shows it; its reward adds a coin and puts the button away.
TEST(splashScript, TheRewardButtonComesUpWhenAVideoIsReadyAndItsRewardAddsACoin) {
    AppRig rig;
    AnunciosGuionados ads(rig);
    rig.open(escenas::kInicio);
    auto* admob = rig.engine().find("AdmobController")->getComponent<test::ControladorGuionado>();
    admob->reportsReady = true;
    admob->incentivado.otherwise = true;
    rig.host.runFor(2.1);
    ASSERT_EQ(rig.scene(), escenas::kSplash);
    EXPECT_TRUE(rig.host.logContains("aaa PubliController-80: Cargando incentivados"));
    EXPECT_TRUE(shown(rig, "Recompensa"));
    EXPECT_EQ(rig.component<Text>("Monedas texto").text, "Coins: 0");
    EXPECT_EQ(rig.component<Text>("BotonRecompensa texto").text,
              "Mostrar Incentivado Admob (+1 Coin)Admob Lista! ");

    ASSERT_TRUE(rig.tap("BotonRecompensa"));
    EXPECT_EQ(AnunciosGuionados::count(ads.take(), "Admob shows rewarded 0"), 1);
    admob->reward();
    EXPECT_EQ(rig.component<Text>("Monedas texto").text, "Coins: 1");
    EXPECT_FALSE(shown(rig, "Recompensa"));
    EXPECT_EQ(rig.prefs().getInt("Coins", 0), 1);
    // The more-apps button is marked as one.
    ASSERT_EQ(MoreAppsIOSController::listaBotonesMoreapps.size(), 1u);
    EXPECT_EQ(MoreAppsIOSController::listaBotonesMoreapps[0].lock().get(),
              rig.host.find("BotonMasApps"));
}

// Back at the menu, a network that reports its video ready as soon as it is
// asked (the house network does) still brings the reward button up: the
// preload waits until the coins' listener has started.
TEST(splashScript, TheRewardButtonComesUpAgainOnEveryArrival) {
    AppRig rig;
    AnunciosGuionados ads(rig, {"Nuestra"});
    rig.open(escenas::kInicio);
    auto* nuestra =
        rig.engine().find("NuestraController")->getComponent<test::ControladorGuionado>();
    nuestra->reportsReady = true;
    nuestra->incentivado.otherwise = true;
    rig.host.runFor(2.1);
    ASSERT_EQ(rig.scene(), escenas::kSplash);
    ASSERT_TRUE(shown(rig, "Recompensa"));
    for (int vuelta = 1; vuelta <= 2; ++vuelta) {
        SCOPED_TRACE(vuelta);
        rig.component<splashScript>("Canvas").goToSplash();
        rig.host.runFrames(3);
        ASSERT_EQ(rig.scene(), escenas::kSplash);
        ASSERT_TRUE(shown(rig, "Recompensa"));
        EXPECT_EQ(rig.component<Text>("BotonRecompensa texto").text,
                  "Mostrar Incentivado Admob (+1 Coin)Nuestra Lista! ");
    }
}

TEST(splashScript, PolicyShowsThePrivacyPageInTheAppAndAdSettingsTheConsentPopup) {
    AppRig rig;
    rig.host.settings().privacyPolicyUrl = "https://policy.example/bailacaras";
    atTheMenu(rig);
    // In place of the house network's view the start-up connected.
    std::vector<std::string> paginas;
    splashScript::mostrarURL = [&](const std::string& url) {
        paginas.push_back(url);
        return true;
    };
    ASSERT_TRUE(rig.tap("BotonAjustes"));
    ASSERT_TRUE(rig.tap("BotonPrivacidad"));
    EXPECT_EQ(paginas, std::vector<std::string>{"https://policy.example/bailacaras"});
    EXPECT_TRUE(rig.host.urlOpener().opened.empty()) << "inside the app, not the browser";
    ASSERT_FALSE(shown(rig, "PanelGDPR"));
    ASSERT_TRUE(rig.tap("BotonAnuncios"));
    EXPECT_TRUE(shown(rig, "PanelGDPR"));
    splashScript::mostrarURL = nullptr;
}

// The menu started on its own, with none of the persistent controllers: each
// hook logs a warning and the menu goes on.
TEST(splashScript, WithoutItsControllersEachHookWarnsAndDoesNothing) {
    AppRig rig;
    rig.open(escenas::kSplash);
    rig.host.runFor(2.1);
    ASSERT_EQ(PubliController::publiController, nullptr);
    ASSERT_TRUE(rig.tap("BotonMasApps"));
    ASSERT_TRUE(rig.tap("BotonAjustes"));
    ASSERT_TRUE(rig.tap("BotonPrivacidad"));
    ASSERT_TRUE(rig.tap("BotonAnuncios"));
    EXPECT_EQ(rig.scene(), escenas::kSplash);
    EXPECT_EQ(rig.appErrors(), std::vector<std::string>{});
    for (const char* warning :
         {"splashScript.moreapps: no ad mediation", "splashScript.policy: no in-app web view",
          "splashScript.AdSettings: no ad-consent popup"})
        EXPECT_TRUE(rig.host.log().contains(warning)) << warning;
    splashScript& splash = rig.component<splashScript>("Canvas");
    splash.startPressed();
    rig.host.runFrames(1);
    EXPECT_EQ(rig.scene(), escenas::kPonerCaras);
    EXPECT_TRUE(rig.host.log().contains("splashScript.startPressed: no ad mediation"));
}

TEST(splashScript, GoToSplashReloadsTheMenuAndLeavesTheMusicAlone) {
    AppRig rig;
    atTheMenu(rig);
    // Replaces the menu music with a dance, so a call that restarted or stopped the music would
    // show up.
    MusicManager::Instance->PlayB1();
    rig.component<splashScript>("Canvas").goToSplash();
    rig.host.runFrames(1);
    EXPECT_EQ(rig.scene(), escenas::kSplash);
    EXPECT_TRUE(MusicManager::Instance->b1.lock()->isPlaying());
}

}  // namespace
}  // namespace bc
