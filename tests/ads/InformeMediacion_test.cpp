// The mediation report: what the controllers recorded, read back as text, and
// its block in the log when the app ends.

#include "ads/InformeMediacion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/ads/NetworksWorld.h"

namespace bc::test {
namespace {

using ::testing::HasSubstr;

// Drives one banner, one interstitial and one rewarded request through scripted networks, then
// compares the report's text with what each network was made to answer.
TEST(InformeMediacion, ShowsEachPlacementsOrderTheLastAnswersPacingAndConsent) {
    std::string text;
    {
        // The inner scope ends the first world before the next one is built, which is what makes
        // the second a new run.
        NetworksWorld w;
        w.prefs.setInt("GDPR_Aceptado", 2);
        // Admob fails in two different ways, an empty interstitial and a banner error, so the
        // report has to tell them apart and both waterfalls move on to their second network.
        NetworksWorld::script(w.admob(), "interstitial.fill=0 banner.error=2");
        w.replyConfig(configJson(
            {placement("Banner-1", "banner", {"Admob", "Facebook", "Nuestra"}),
             placement("Inter-1", "interstitial", {"Admob", "Ludora", "Nuestra"}),
             placement("Incentivado-1", "incentivado", {"Ludora", "Nuestra"})},
            "\"tiempo_entre_inter\":45,\"tiempo_entre_inters\":[10,20],\"categories\":[\"\"]"));
        w.build();
        w.startUp();
        w.run(1);
        w.publi->cargarBanner(0);
        PubliController::cargarInter(0);
        w.publi->mostrarIncentivado(0);
        // One simulated second is 30 frames, enough for two answers of 0.50 s in a row: Admob's
        // failure, then the next network's ad.
        w.run(1);
        text = InformeMediacion::texto();
        EXPECT_THAT(text, HasSubstr("consent: GDPR_Aceptado = 2; AdMob requests carry npa=1"));
        EXPECT_THAT(text,
                    HasSubstr("pacing: gap 45 s; per-showing gaps 10 20; last passing request at"));
        // Nuestra stays "not asked" because Facebook's banner ended the waterfall before its turn.
        EXPECT_THAT(text, HasSubstr("  banner 0 (Banner-1): Admob > Facebook > Nuestra\n"
                                    "    Admob: error in 0.50 s (Error code 2: Network error.)\n"
                                    "    Facebook: shown in 0.50 s\n"
                                    "    Nuestra: not asked\n"));
        EXPECT_THAT(text, HasSubstr("  interstitial 0 (Inter-1): Admob > Ludora > Nuestra\n"
                                    "    Admob: no fill in 0.50 s (Error code 3: No fill.)\n"
                                    "    Ludora: shown in 0.50 s\n"));
        // Ludora comes first in the rewarded order and ends it, although Nuestra is listed after
        // it.
        EXPECT_THAT(text,
                    HasSubstr("    Ludora: skipped (no rewarded videos; the waterfall ends here)"));
        // Destroying the objects writes the report to the log while the engine is still there to
        // be read.
        w.engine.destroyAllObjects();
        EXPECT_TRUE(w.logged("aaa InformeMediacion: Mediation report"));
        EXPECT_TRUE(w.logged("aaa InformeMediacion:     Facebook: shown in 0.50 s"));
    }
    // A new run starts with an empty report.
    NetworksWorld next;
    next.replyConfig(configJson({placement("Banner-1", "banner", {"Admob", "Nuestra"})}));
    next.build();
    // The first run recorded Facebook for this same banner 0, so a record carried over would be
    // found here.
    EXPECT_EQ(InformeMediacion::ultimo("banner", 0, "Facebook"), nullptr);
}

}  // namespace
}  // namespace bc::test
