// The sandbox networks' test ads over the app: AdMob's banner along the
// bottom of the dance choice, its interstitial and its rewarded video over
// the whole screen with their countdown and close button. The pictures are
// the committed screenshots in tests/ads/golden (BC_UPDATE_GOLDEN=1 redraws
// them).

#include <gtest/gtest.h>

#include "ads/PubliController.h"
#include "app/AppScenes.h"
#include "common/SceneNames.h"
#include "common/StoredEntries.h"
#include "platform/prefs/PreferenceStore.h"
#include "hosts/headless/HeadlessHost.h"
#include "platform/adsandbox/SandboxAd.h"
#include "platform/adsandbox/TestAdOverlay.h"
#include "tests/common/GoldenImage.h"

namespace bc::test {
namespace {

Color32 pixel(const Screen& screen, int x, int yFromBottom) {
    auto picture = screen.captureTexture(TextureFormat::RGB24);
    return picture->getPixel(x, yFromBottom).value_or(Color32{});
}

TEST(TestAdScreens, ABannerAnInterstitialAndARewardedVideoOverTheApp) {
    HeadlessOptions options;
    options.screenWidth = 360;
    options.screenHeight = 640;
    options.sandboxAdServer = true;
    options.adSdkTiming = SandboxTiming::Stepped;
    HeadlessHost host(options);
    AdSandbox& admob = host.adSdks().admobSandbox();
    SandboxScript script = admob.script();
    applyScriptText(script, "close=-1 countdown=5");
    admob.setScript(script);

    // Answered already: the consent popup would stand over the test ads.
    host.engine().services().get<PreferenceStore>().setInt(claves::kGdprAceptado, 1);
    registerAppScenes(host.engine());
    ASSERT_TRUE(host.loadScene(escenas::kInicio));
    ASSERT_TRUE(host.runUntil([] { return PubliController::manejadoresRedes.has_value(); }, 10));
    host.runFor(1);

    // The dance choice: a banner and, on arrival, an interstitial.
    host.engine().loadScene(escenas::kElegirEscena);
    host.runFor(1.5);
    TestAdOverlay* overlay = admob.overlayIfAny();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->fullScreen());
    EXPECT_LT(pixel(host.screen(), 4, 320).r, 40) << "the interstitial covers the app";
    expectMatchesGoldenIn(host.screen(), "tests/ads/golden", "test-interstitial");

    overlay->tapClose();
    host.runFor(0.5);
    EXPECT_FALSE(overlay->fullScreen());
    EXPECT_EQ(overlay->bannersShown(), 1);
    const Color32 banner = pixel(host.screen(), 200, 10);
    EXPECT_GT(banner.r, 230);
    EXPECT_GT(banner.b, 210) << "the banner's pale background along the bottom edge";
    expectMatchesGoldenIn(host.screen(), "tests/ads/golden", "test-banner");

    PubliController::publiController->cargarIncentivado();
    host.runFor(1);
    PubliController::publiController->mostrarIncentivado(0);
    host.runFor(1.5);
    ASSERT_TRUE(overlay->fullScreen());
    EXPECT_EQ(overlay->fullScreen()->kind(), AdKind::Rewarded);
    expectMatchesGoldenIn(host.screen(), "tests/ads/golden", "test-rewarded");
}

}  // namespace
}  // namespace bc::test
