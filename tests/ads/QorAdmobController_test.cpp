// The AdMob controller on the fake Google Mobile Ads SDK.

#include "ads/QorAdmobController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/InformeMediacion.h"
#include "tests/ads/NetworksWorld.h"

namespace bc::test {
namespace {

using ::testing::ElementsAre;

// Admob comes first and Nuestra second in each placement, so a "Nuestra shows ..." call in a test
// means the waterfall has moved past AdMob. Two banner and two interstitial placements let a test
// use index 1 and notice a result that lands on index 0 instead.
std::string admobConfig() {
    return configJson(
        {placement("Banner-1", "banner", {"Admob", "Nuestra"}),
         placement("Banner-2", "banner", {"Admob", "Nuestra"}),
         placement("Inter-1", "interstitial", {"Admob", "Nuestra"}, ",\"ignorarTiempos\":true"),
         placement("Inter-2", "interstitial", {"Admob", "Nuestra"}, ",\"ignorarTiempos\":true"),
         placement("Incentivado-1", "incentivado", {"Admob", "Nuestra"})});
}

// The script has to be set before startUp(), because startup already issues the first interstitial
// load and a later script would miss it. When the constructor returns, the initialize call and
// that load are in the SDK's log, so counts of "interstitial load" in the tests start at one.
struct AdmobWorld : NetworksWorld {
    explicit AdmobWorld(std::string_view script = "") {
        NetworksWorld::script(admob(), script);
        replyConfig(admobConfig());
        build();
        startUp();
    }
};

TEST(QorAdmobController, TextsAndTheSdkStartWithTheAppIdAndAnInterstitialLoad) {
    AdmobWorld w;
    QorAdmobController& c = w.admobController();
    EXPECT_EQ(c.red, "Admob");
    EXPECT_EQ(c.nombrePublico, "Google Admob");
    EXPECT_EQ(c.linkPoliticas, w.settings.admobPolicyUrl);
    const auto calls = w.admob().calls();
    // Guards the two indexed reads below. It is a lower bound, so further SDK calls after the load
    // would not fail the test.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "initialize ca-pub-00000000000");
    EXPECT_EQ(calls[1], "interstitial load ca-app-pub-3940256099942544/1033173712");
}

// An absent GDPR_Aceptado behaves like 1 and leaves npa out. Every other value tried here,
// including the unexpected 7, adds " npa=1" to the request.
TEST(QorAdmobController, RequestsCarryNpaUnlessPersonalisedAdsWereAccepted) {
    struct Case {
        std::optional<int> gdpr;
        bool npa;
    };
    for (const Case& k :
         {Case{std::nullopt, false}, Case{1, false}, Case{2, true}, Case{0, true}, Case{7, true}}) {
        NetworksWorld w;
        // The preference is written before the controller starts, since the interstitial requested
        // during startup must carry the flag too. AdmobWorld would not do here: its constructor
        // has already started everything up.
        if (k.gdpr) w.prefs.setInt("GDPR_Aceptado", *k.gdpr);
        w.replyConfig(admobConfig());
        w.build();
        w.startUp();
        w.publi->cargarBanner(0);
        w.publi->cargarIncentivado();
        const std::string gdpr = k.gdpr ? std::to_string(*k.gdpr) : "absent";
        const auto loads = NetworksWorld::callsWith(w.admob(), "load");
        // One interstitial load from startup, plus the banner and the rewarded load just
        // requested. A missing one would otherwise let the loop pass without checking that format.
        ASSERT_EQ(loads.size(), 3u) << gdpr;
        for (const std::string& call : loads) {
            EXPECT_EQ(call.ends_with(" npa=1"), k.npa) << "GDPR_Aceptado " << gdpr << ": " << call;
        }
    }
}

TEST(QorAdmobController, AnInterstitialNotLoadedMovesOnAndStillRequestsAFreshOne) {
    // No time is run in this test, so with a latency of 30 the startup interstitial is still
    // pending when the request comes.
    AdmobWorld w("interstitial.latency=30");
    w.takeCalls();
    PubliController::cargarInter(0);
    EXPECT_THAT(w.takeCalls(), ElementsAre("Nuestra shows inter 0"));
    EXPECT_TRUE(
        w.logged("aaa QorAdmobController-122:  Inter Admob no cargado cargando siguiente..."));
    // takeCalls() does not empty the SDK's own log, so this counts the startup load and the one
    // made by the failed request.
    EXPECT_EQ(NetworksWorld::callsWith(w.admob(), "interstitial load").size(), 2u);
    const auto* intento = InformeMediacion::ultimo("interstitial", 0, "Admob");
    ASSERT_NE(intento, nullptr);
    // An interstitial that was not ready is recorded as skipped, which the mediation report keeps
    // apart from the SinRelleno of a failed load.
    EXPECT_EQ(intento->resultado, ResultadoRed::Saltado);
}

TEST(QorAdmobController, ALoadedInterstitialShowsReportsItsOpeningAndClosingAndIsReplaced) {
    AdmobWorld w("interstitial.close=2");
    w.recordInterstitialEvents();
    w.run(1);  // the first interstitial loads
    w.takeCalls();
    PubliController::cargarInter(0);
    EXPECT_TRUE(w.takeCalls().empty());  // AdMob showed it: the house ads were not asked
    EXPECT_TRUE(NetworksWorld::fullScreenShown(w.admob()));
    // The shown one was dropped for a fresh one, yet still reports its close.
    EXPECT_EQ(NetworksWorld::callsWith(w.admob(), "interstitial load").size(), 2u);
    // The ad closes 2 seconds after it shows, so 3 seconds are enough to see both events.
    w.run(3);
    EXPECT_THAT(w.events(), ElementsAre("opened Admob", "closed Admob"));
    EXPECT_FALSE(NetworksWorld::fullScreenShown(w.admob()));
}

// Both requests are made before any time runs, so the first banner is replaced while its load is
// still pending. If it were merely forgotten, its late answer would put a second banner on screen.
TEST(QorAdmobController, ASecondBannerReplacesTheFirstAndOneHideTakesItDown) {
    AdmobWorld w;
    QorAdmobController& c = w.admobController();
    c.mostrarBanner(0);
    c.mostrarBanner(0);
    w.run(1);
    EXPECT_EQ(NetworksWorld::bannersOnScreen(w.admob()), 1);
    c.ocultarBanner();
    EXPECT_EQ(NetworksWorld::bannersOnScreen(w.admob()), 0);
    c.ocultarBanner();  // harmless the second time
    // Time is run once more to show that no pending answer brings a banner back after hiding.
    w.run(1);
    EXPECT_EQ(NetworksWorld::bannersOnScreen(w.admob()), 0);
}

TEST(QorAdmobController, HidingBeforeAnyBannerDoesNothing) {
    AdmobWorld w;
    w.admobController().ocultarBanner();
    EXPECT_EQ(w.errorCount(), 0u);
}

TEST(QorAdmobController, ABannerFailureMovesTheWaterfallOfItsOwnPlacement) {
    AdmobWorld w("banner.error=3");
    w.takeCalls();
    // Index 1 is used on purpose: a controller that always reported failures for placement 0 would
    // give "Nuestra shows banner 0" below.
    w.publi->cargarBanner(1);
    EXPECT_TRUE(w.takeCalls().empty());  // the answer comes later
    w.run(1);
    EXPECT_THAT(w.takeCalls(), ElementsAre("Nuestra shows banner 1"));
    const auto* intento = InformeMediacion::ultimo("banner", 1, "Admob");
    ASSERT_NE(intento, nullptr);
    EXPECT_EQ(intento->resultado, ResultadoRed::SinRelleno);
    // The fake answers half a second after the request, so the report measures from request to
    // answer, and the one second run above is enough to receive it.
    EXPECT_NEAR(intento->latencia, 0.5, 0.05);
}

// Handlers attached again on each load would raise the loaded event and the reward several times
// for one video. With three loads, both counters would then go above 1.
TEST(QorAdmobController, LoadingARewardedVideoThreeTimesAttachesEachHandlerOnce) {
    AdmobWorld w("rewarded.close=7 rewarded.countdown=5");
    int cargados = 0, recompensas = 0;
    w.publi->OnIncentivadoCargado.add([&](PubliController&, const IncentivadoEventArgs& a) {
        EXPECT_EQ(a.Red, "Admob");
        ++cargados;
    });
    w.publi->DarRecompensaIncentivado.add(
        [&](PubliController&, const IncentivadoEventArgs&) { ++recompensas; });
    QorAdmobController& c = w.admobController();
    for (int i = 0; i < 3; ++i) c.cargarIncentivado();
    w.run(1);
    EXPECT_EQ(cargados, 1);
    EXPECT_TRUE(c.isIncentivadoListo(0));
    c.mostrarIncentivado(0);
    EXPECT_FALSE(c.isIncentivadoListo(0));
    // The countdown ends at 5 seconds and the video closes at 7, so 8 seconds cover a video
    // watched to its end, with the reward earned before the close.
    w.run(8);
    EXPECT_EQ(recompensas, 1);
}

TEST(QorAdmobController, ARewardedVideoRequestedBeforeAnyLoadGoesToTheNextNetwork) {
    AdmobWorld w;
    w.takeCalls();
    // Nothing has called cargarIncentivado(), so AdMob has no video to show and the waterfall
    // moves on within the same call, without any time being run.
    w.publi->mostrarIncentivado(0);
    EXPECT_THAT(w.takeCalls(), ElementsAre("Nuestra shows rewarded 0"));
}

TEST(QorAdmobController, AnAnswerArrivingAfterTheControllerIsGoneDoesNothing) {
    AdmobWorld w("banner.error=3");
    w.publi->cargarBanner(0);
    // The controller goes while the banner's error is still on its way, so the callback fires with
    // its owner gone.
    w.engine.destroy(*w.engine.find("QorAdmobController"));
    w.frames(1);
    // Emptied after the destruction, so that anything found below can only come from the late
    // answer.
    w.takeCalls();
    w.run(1);
    EXPECT_TRUE(w.takeCalls().empty());
    EXPECT_FALSE(w.logged("Error al cargar el banner Admob"));
}

}  // namespace
}  // namespace bc::test
