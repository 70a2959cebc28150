// The start-up scene's network controllers as the builder makes them.

#include "ads/construirControladoresRed.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/ads/NetworksWorld.h"

namespace bc::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One scene with the mediation controller and the builder's objects only.
struct BuiltWorld : NetworksWorld {
    // Registers both scenes and loads "Inicio" at once, so `publi` is set when this returns.
    // Settings have to be filled in before the call, since the builder reads them while the scene
    // is built; the server's reply may still be scripted afterwards, up to startUp().
    void buildPlain() {
        engine.registerScene("Inicio", [this](Engine& e) {
            PubliController& p = e.createObject("Publi").addComponent<PubliController>();
            construirControladoresRed(e, p);
            publi = &p;
        });
        engine.registerScene("Otra", [](Engine& e) { e.createObject("otra"); });
        engine.loadSceneNow("Inicio");
    }
};

TEST(construirControladoresRed, TheTableHoldsTheThreeNetworksThenTheHouseAdsPlaceInThatOrder) {
    BuiltWorld w;
    w.buildPlain();
    std::vector<std::string> names;
    for (const auto& o : w.publi->controladoresRedes) names.push_back(o.lock()->name());
    EXPECT_THAT(names, ElementsAre("QorAdmobController", "QorFacebookController",
                                   "QorLudoraAdsController", "QorNuestraController"));
    // "Nuestra" stands first, so the later cargarBanner(0) asks for that key before Admob and has
    // to log that no controller answers to it.
    w.replyConfig(configJson({placement("Banner-1", "banner", {"Nuestra", "Admob"})}));
    w.startUp();
    ASSERT_TRUE(w.configured());
    EXPECT_EQ(w.errorCount(), 0u) << "the reserved place starts without a complaint";
    // Every controller survives scene loads; the reserved place is never found by key.
    w.engine.loadScene("Otra");
    // The scene change has to be over before the handles are checked, or they would prove nothing
    // about surviving it.
    w.frames(2);
    for (const auto& o : w.publi->controladoresRedes) EXPECT_FALSE(o.expired());
    w.publi->cargarBanner(0);
    EXPECT_TRUE(w.logged("aaa PubliController-123: No hay ningún manejador de red para Nuestra"));
}

TEST(construirControladoresRed, IdsTheGameIdAndTheAppsNumberComeFromTheSettings) {
    BuiltWorld w;
    w.settings.admobAppId = "ca-app-pub-1~2";
    w.settings.admobInterstitialId = "ca-app-pub-1/3";
    w.settings.facebookInterstitialId = "111_222";
    w.settings.ludoraGameId = "4242";
    w.settings.adServerAppId = "12";
    w.replyConfig(configJson({placement("Banner-1", "banner", {"Admob"})}));
    w.buildPlain();
    w.startUp();
    ASSERT_FALSE(w.http.requestedUrls().empty());
    // The closing "&" pins the whole value: an id of 120 would not match.
    EXPECT_THAT(w.http.requestedUrls().front(), HasSubstr("get_app_cliente?id=12&"));
    EXPECT_THAT(w.admob().calls(),
                ElementsAre("initialize ca-app-pub-1~2", "interstitial load ca-app-pub-1/3"));
    // The configured placement names only Admob, yet Facebook and Ludora are expected to have
    // preloaded too: start-up reaches the controllers of the table whether or not a waterfall
    // lists them.
    EXPECT_THAT(w.facebook().calls(), ElementsAre("interstitial load 111_222"));
    EXPECT_THAT(w.ludora().calls(), ElementsAre("initialize 4242", "load video"));
}

TEST(construirControladoresRed, AnAppNumberThatIsNotAWholeNumberIsLoggedAndZeroServes) {
    BuiltWorld w;
    // The text begins with digits on purpose: a parse that stopped at the first other character
    // would give 12, while the whole text has to be a number for it to count.
    w.settings.adServerAppId = "12; DROP";
    w.buildPlain();
    EXPECT_EQ(w.publi->idApp, 0);
    EXPECT_TRUE(w.logged("ad_server_app_id must be a whole number, not \"12; DROP\"; using 0"));
}

}  // namespace
}  // namespace bc::test
