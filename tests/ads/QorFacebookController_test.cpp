// The Audience Network controller on the fake Audience Network SDK.

#include "ads/QorFacebookController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/ads/NetworksWorld.h"

namespace bc::test {
namespace {

using ::testing::ElementsAre;

// Facebook stands ahead of Nuestra in each placement, so the house ads are asked only when this
// controller passes. The script is applied first because startUp() already requests an
// interstitial, which is the first entry in the later "interstitial load" counts.
struct FacebookWorld : NetworksWorld {
    explicit FacebookWorld(std::string_view script = "") {
        NetworksWorld::script(facebook(), script);
        replyConfig(
            configJson({placement("Banner-1", "banner", {"Facebook", "Nuestra"}),
                        placement("Banner-2", "banner", {"Facebook", "Nuestra"}),
                        placement("Inter-1", "interstitial", {"Facebook", "Nuestra"},
                                  ",\"ignorarTiempos\":true"),
                        placement("Inter-2", "interstitial", {"Facebook", "Nuestra"},
                                  ",\"ignorarTiempos\":true"),
                        placement("Incentivado-1", "incentivado", {"Facebook", "Nuestra"})}));
        build();
        startUp();
    }
};

TEST(QorFacebookController, StartsByRequestingAnInterstitialRegisteredWithItsObject) {
    FacebookWorld w;
    EXPECT_EQ(w.facebookController().red, "Facebook");
    EXPECT_EQ(w.facebookController().nombrePublico, "Facebook Audience Network");
    EXPECT_TRUE(w.logged("aaa QorFacebookController-44: Inicializando FAN"));
    // The list is exact: startup makes this single SDK call, with no separate initialize call as
    // AdMob has.
    EXPECT_THAT(w.facebook().calls(),
                ElementsAre("interstitial load 00000000000000000_0000000000000000000"));
}

// Two interstitials exist at once here: the one on screen and the one requested when it was shown.
// The close has to release the first and leave the second alone, or the next request would find
// nothing ready.
TEST(QorFacebookController, ShowingRequestsTheNextAndClosingDisposesOnlyTheShownOne) {
    FacebookWorld w("interstitial.close=2");
    w.recordInterstitialEvents();
    w.run(1);
    w.takeCalls();
    PubliController::cargarInter(0);
    EXPECT_TRUE(w.takeCalls().empty());
    // The next one is requested before the shown one closes.
    EXPECT_EQ(NetworksWorld::callsWith(w.facebook(), "interstitial load").size(), 2u);
    // The interstitial closes 2 seconds after showing. The same 3 seconds also give the
    // replacement time to load, which the second request below relies on.
    w.run(3);
    EXPECT_THAT(w.events(), ElementsAre("opened Facebook", "closed Facebook"));
    // A count of 2 would mean that the close had also disposed the waiting replacement.
    EXPECT_EQ(NetworksWorld::callsWith(w.facebook(), "interstitial dispose").size(), 1u);
    // The one requested meanwhile stayed and shows at the next request.
    PubliController::cargarInter(1);
    EXPECT_TRUE(w.takeCalls().empty());
    EXPECT_TRUE(NetworksWorld::fullScreenShown(w.facebook()));
}

TEST(QorFacebookController, AfterAFailedInterstitialLoadEveryRequestPassesItBy) {
    FacebookWorld w("interstitial.error=2001");
    // Lets the startup load fail before the first request, so the three requests below meet a
    // failed load and not a pending one.
    w.run(1);
    w.takeCalls();
    for (int i = 0; i < 3; ++i) PubliController::cargarInter(0);
    EXPECT_THAT(w.takeCalls(), ElementsAre("Nuestra shows inter 0", "Nuestra shows inter 0",
                                           "Nuestra shows inter 0"));
    // Still only the startup load: unlike the AdMob controller, a request that finds nothing ready
    // does not ask for a fresh interstitial.
    EXPECT_EQ(NetworksWorld::callsWith(w.facebook(), "interstitial load").size(), 1u);
    EXPECT_TRUE(
        w.logged("aaa QorFacebookController-120: Inter Facebook no preparado, cargando siguiente"));
}

TEST(QorFacebookController, ASecondBannerDisposesTheFirstBeforeItIsMade) {
    FacebookWorld w;  // no screen: 640 points high
    QorFacebookController& c = w.facebookController();
    c.mostrarBanner(0);
    c.mostrarBanner(0);
    w.run(1);
    // The order matters: the dispose of the first view comes before the load of the second. The
    // first never gets as far as showing, so there is one "adview show". Its y of 590 leaves 50
    // points below it on the 640 point high screen, which puts the banner at the bottom edge.
    EXPECT_THAT(NetworksWorld::callsWith(w.facebook(), "adview"),
                ElementsAre("adview load 00000000000000000_0000000000000000000",
                            "adview dispose 00000000000000000_0000000000000000000",
                            "adview load 00000000000000000_0000000000000000000",
                            "adview show y=590 00000000000000000_0000000000000000000"));
    EXPECT_EQ(NetworksWorld::bannersOnScreen(w.facebook()), 1);
    w.publi->OcultarBanners();
    EXPECT_EQ(NetworksWorld::bannersOnScreen(w.facebook()), 0);
}

TEST(QorFacebookController, ABannerFailureMovesTheWaterfallOfItsOwnPlacement) {
    FacebookWorld w("banner.fill=0");
    w.takeCalls();
    // The failure is raised for placement 1, so a waterfall moved for the wrong placement would
    // show up as banner 0.
    w.publi->cargarBanner(1);
    w.run(1);
    EXPECT_THAT(w.takeCalls(), ElementsAre("Nuestra shows banner 1"));
    EXPECT_TRUE(
        w.logged("aaa QorFacebookController-83: Error al cargar banner FAN: 1001: No Fill"));
}

// The video closes after 1 second, well before its 5 second countdown ends. The reward depends on
// the impression alone, so closing early neither takes it away nor adds a second one.
TEST(QorFacebookController, ARewardedVideoClosedEarlyHasAlreadyRewardedAtItsImpression) {
    FacebookWorld w("rewarded.close=1 rewarded.countdown=5");
    int cargados = 0, recompensas = 0;
    w.publi->OnIncentivadoCargado.add(
        [&](PubliController&, const IncentivadoEventArgs& a) { cargados += a.Red == "Facebook"; });
    w.publi->DarRecompensaIncentivado.add([&](PubliController&, const IncentivadoEventArgs& a) {
        recompensas += a.Red == "Facebook";
    });
    w.publi->cargarIncentivado();
    w.run(1);
    EXPECT_EQ(cargados, 1);
    w.publi->mostrarIncentivado(0);
    w.run(0.2);
    EXPECT_EQ(recompensas, 1);  // at the impression, before any countdown
    // Goes past the close at 1 second. The reward count must stay at 1, and the closed video must
    // be disposed exactly once.
    w.run(2);
    EXPECT_FALSE(NetworksWorld::fullScreenShown(w.facebook()));
    EXPECT_EQ(recompensas, 1);
    EXPECT_EQ(NetworksWorld::callsWith(w.facebook(), "rewarded dispose").size(), 1u);
}

TEST(QorFacebookController, ARewardedRequestWithNothingLoadedGoesStraightToTheNextNetwork) {
    // With a latency of 20 and no time run, the load has been requested but is still pending. That
    // counts as nothing loaded, and the request does not wait for it.
    FacebookWorld w("rewarded.latency=20");
    w.publi->cargarIncentivado();
    w.takeCalls();
    w.publi->mostrarIncentivado(0);
    EXPECT_THAT(w.takeCalls(), ElementsAre("Nuestra shows rewarded 0"));
}

TEST(QorFacebookController, CallbacksForAnObjectThatIsGoneDoNothing) {
    FacebookWorld w("banner.error=1000");
    w.publi->cargarBanner(0);
    // Destroyed while the banner's load error is still to come. The callback must then neither
    // touch the controller nor move the waterfall, so the house ads stay silent below.
    w.engine.destroy(*w.engine.find("QorFacebookController"));
    w.frames(1);
    w.takeCalls();
    w.run(1);
    EXPECT_TRUE(w.takeCalls().empty());
}

}  // namespace
}  // namespace bc::test
