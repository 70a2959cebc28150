// The vendor network's controller on the fake vendor ad SDK.

#include "ads/QorLudoraAdsController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/vendorads/SandboxVendorAdsSdk.h"
#include "tests/ads/NetworksWorld.h"

namespace bc::test {
namespace {

using ::testing::ElementsAre;

// bannerOrder lets a test change which network comes first for the banner, while the other two
// placements keep Ludora ahead of Nuestra. modoTest goes through a callback because the controller
// exists only once build() makes it, and the flag must be set before startup initializes the SDK.
struct LudoraWorld : NetworksWorld {
    explicit LudoraWorld(std::string_view script = "",
                         std::vector<std::string> bannerOrder = {"Ludora", "Nuestra"},
                         bool modoTest = false) {
        NetworksWorld::script(ludora(), script);
        replyConfig(configJson({placement("Banner-1", "banner", bannerOrder),
                                placement("Inter-1", "interstitial", {"Ludora", "Nuestra"},
                                          ",\"ignorarTiempos\":true"),
                                placement("Incentivado-1", "incentivado", {"Ludora", "Nuestra"})}));
        build([this, modoTest](PubliController&) {
            if (modoTest) ludoraController().modoTest = true;
        });
        startUp();
    }
};

TEST(QorLudoraAdsController, StartsTheSdkWithItsGameIdRegistersAListenerAndLoadsTheVideo) {
    LudoraWorld w;
    EXPECT_EQ(w.ludoraController().red, "Ludora");
    EXPECT_EQ(w.ludoraController().nombrePublico, "Ludora Ads");
    // Startup loads only the video. Banners are loaded on request, as the banner tests below show.
    EXPECT_THAT(w.ludora().calls(), ElementsAre("initialize 0000000", "load video"));
    EXPECT_FALSE(w.sdks->vendorAds->testMode());
}

TEST(QorLudoraAdsController, WithModoTestTheSdkStartsInTestMode) {
    LudoraWorld w("", {"Ludora", "Nuestra"}, true);
    EXPECT_THAT(NetworksWorld::callsWith(w.ludora(), "initialize"),
                ElementsAre("initialize 0000000 test"));
    EXPECT_TRUE(w.sdks->vendorAds->testMode());
}

// One interstitial gives two opened events, the first as soon as it is requested and the second
// once time runs. Code that pairs opened with closed must not count them, since only one close
// follows.
TEST(QorLudoraAdsController, AnInterstitialRaisesTwoOpenedEventsAndOneClosed) {
    LudoraWorld w("interstitial.close=2");
    w.recordInterstitialEvents();
    w.run(1);
    w.takeCalls();
    PubliController::cargarInter(0);
    EXPECT_TRUE(w.takeCalls().empty());
    EXPECT_THAT(w.events(), ElementsAre("opened Ludora"));  // before it shows
    w.run(3);
    EXPECT_THAT(w.events(), ElementsAre("opened Ludora", "opened Ludora", "closed Ludora"));
    // Loaded again for the next time.
    EXPECT_EQ(NetworksWorld::callsWith(w.ludora(), "load video").size(), 2u);
}

TEST(QorLudoraAdsController, AnInterstitialNotReadyMovesOnAtOnce) {
    // The video from startup is still loading, as no time is run. The request falls through to the
    // house ads in the same call instead of waiting.
    LudoraWorld w("interstitial.latency=30");
    w.takeCalls();
    PubliController::cargarInter(0);
    EXPECT_THAT(w.takeCalls(), ElementsAre("Nuestra shows inter 0"));
}

TEST(QorLudoraAdsController, AListenerErrorBeforeAnyBannerMovesTheWaterfallOfBannerPlacementZero) {
    // The video does not fill: the SDK's error reaches the listener.
    LudoraWorld w("interstitial.fill=0", {"Nuestra", "Ludora"});
    w.takeCalls();
    w.run(1);
    EXPECT_THAT(w.takeCalls(), ElementsAre("Nuestra shows banner 0"));
    EXPECT_TRUE(
        w.logged("aaa QorLudoraAdsController-125: Error de Ludora: No fill for placement video"));
}

// The exact call list also fixes the order: the position is set before the load, and the banner is
// shown after it. Hiding ends in "banner hide" with no call that destroys the banner.
TEST(QorLudoraAdsController, ABannerShowsAtTheBottomCentreAndHidingKeepsIt) {
    LudoraWorld w;
    w.publi->cargarBanner(0);
    w.run(1);
    EXPECT_EQ(NetworksWorld::bannersOnScreen(w.ludora()), 1);
    w.publi->OcultarBanners();
    EXPECT_EQ(NetworksWorld::bannersOnScreen(w.ludora()), 0);
    EXPECT_THAT(NetworksWorld::callsWith(w.ludora(), "banner"),
                ElementsAre("banner position bottom-center", "banner load banner",
                            "banner show banner", "banner hide"));
}

TEST(QorLudoraAdsController, ABannerLoadErrorMovesItsWaterfallThroughTheListener) {
    LudoraWorld w("banner.error=4");
    w.takeCalls();
    w.publi->cargarBanner(0);
    // The error arrives after the request has returned, so time has to run before the waterfall
    // moves.
    w.run(1);
    EXPECT_THAT(w.takeCalls(), ElementsAre("Nuestra shows banner 0"));
    EXPECT_TRUE(w.logged("aaa QorLudoraAdsController-95: Error al cargar el banner Ludora"));
}

TEST(QorLudoraAdsController, ARewardedWaterfallThatReachesItEndsThereWithoutTheHouseAds) {
    LudoraWorld w;
    w.publi->cargarIncentivado();
    // Not ready although a load was just requested. The request below therefore reaches Ludora
    // with no video to show.
    EXPECT_FALSE(w.ludoraController().isIncentivadoListo(0));
    w.takeCalls();
    w.publi->mostrarIncentivado(0);
    w.run(1);
    const auto calls = w.takeCalls();
    // Nuestra is next in this placement's order, yet it must not be asked. Other calls are
    // allowed; only a house rewarded ad fails the test.
    for (const auto& c : calls) EXPECT_EQ(c.find("Nuestra shows rewarded"), std::string::npos) << c;
}

}  // namespace
}  // namespace bc::test
