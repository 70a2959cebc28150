// Gaps too long for the mediation clock: the clock starts at 0, so a gap
// longer than the seconds since 1970 would refuse every request of a run, the
// first included, unless the first request passes whatever the gap.

#include <gtest/gtest.h>

#include <string>

#include "ads/PubliController.h"
#include "tests/ads/AdsWorld.h"

using namespace bc;
using namespace bc::test;

namespace {

struct HugeGapCase {
    const char* pacing;  // the reply's pacing members
    double secondGapSeconds;  // after which a second request passes
};

}  // namespace

TEST(PubliControllerHugeGap, TheFirstRequestOfARunPassesWhateverTheGap) {
    const HugeGapCase cases[] = {
        // One gap beyond a double's integers and beyond 32 bits: after the first
        // request none passes in a run's time.
        {"\"tiempo_entre_inter\":1e12,\"tiempo_entre_inters\":[]", 0},
        {"\"tiempo_entre_inter\":2147483647,\"tiempo_entre_inters\":[]", 0},
        // A per-showing gap of 99999999999 seconds is the first showing's: the
        // next request is under the one gap of 60 seconds.
        {"\"tiempo_entre_inter\":60,\"tiempo_entre_inters\":[99999999999,30]", 31},
    };
    for (const HugeGapCase& c : cases) {
        SCOPED_TRACE(c.pacing);
        AdsWorld w;
        w.replyConfig(configJson({placement("App-Interstitial-1", "interstitial", {"Admob"})},
                                 std::string(c.pacing) + ",\"categories\":[]"));
        w.build({"Admob"});
        w.startUp();
        ASSERT_TRUE(w.configured());
        w.redes.at("Admob")->inter.otherwise = true;
        w.takeCalls();

        PubliController::cargarInter(0);
        EXPECT_EQ(w.takeCalls().size(), 1u) << "the first request of the run is refused";

        w.clock.advance(10);
        PubliController::cargarInter(0);
        EXPECT_TRUE(w.takeCalls().empty()) << "the gap no longer holds after the first";

        if (c.secondGapSeconds > 0) {
            w.clock.advance(c.secondGapSeconds);
            PubliController::cargarInter(0);
            EXPECT_EQ(w.takeCalls().size(), 1u);
        }
    }
}

TEST(PubliControllerHugeGap, AMoreAppsRequestLeavesTheNextOneTheFirst) {
    AdsWorld w;
    w.replyConfig(configJson({placement("App-Interstitial-1", "interstitial", {"Admob"})},
                             "\"tiempo_entre_inter\":1e12,\"tiempo_entre_inters\":[],"
                             "\"categories\":[]"));
    w.build({"Admob"});
    w.startUp();
    ASSERT_TRUE(w.configured());
    w.redes.at("Admob")->inter.otherwise = true;
    w.takeCalls();

    w.publi->ClickMoreApps(0);
    EXPECT_EQ(w.takeCalls().size(), 1u);
    // What a more-apps request shows never delays a later interstitial.
    PubliController::cargarInter(0);
    EXPECT_EQ(w.takeCalls().size(), 1u);
    PubliController::cargarInter(0);
    EXPECT_TRUE(w.takeCalls().empty());
}
