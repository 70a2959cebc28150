// Reading the flows' ad parts: the header's network scripts and the ad steps.

#include "hosts/flow/FlowAds.h"

#include <gtest/gtest.h>

#include "hosts/flow/FlowParser.h"

namespace bc {
namespace {

// Parses one flow holding both halves of the ad syntax and checks the result through the stored
// scripts and each step's describe() text. Matching ignores case and the result is lower-cased:
// the header key Admob is looked up as "admob", and Ludora and Interstitial come back as ludora
// and interstitial.
TEST(FlowAds, TheHeaderScriptsNetworksAndTheStepsNameANetworkAndAKind) {
    const FlowParseResult r = parseFlowText(R"(
ad_networks:
  Admob: "interstitial.fill=0"
  ludora: "close=-1"
steps:
  - expect_ad: {network: ludora, kind: Interstitial}
    within: 2
  - close_ad: Ludora
  - expect_ad: {network: Ludora, kind: interstitial, closed: 1}
  - expect_no_ad: Facebook
  - expect_no_ad: {network: Admob, kind: banner}
)",
                                            "t.yaml", ".");
    ASSERT_TRUE(r) << r.error.describe();
    EXPECT_EQ(r.flow->world.adNetworks.scripts.at("admob"), "interstitial.fill=0");
    EXPECT_EQ(r.flow->world.adNetworks.scripts.at("ludora"), "close=-1");
    const auto& steps = r.flow->steps;
    // Stops here on a wrong count, since the indexes below would otherwise run past the end of the
    // vector.
    ASSERT_EQ(steps.size(), 5u);
    // An expect_ad counts as an expectation, while close_ad is an action done to the app.
    EXPECT_TRUE(steps[0].isExpectation());
    EXPECT_FALSE(steps[1].isExpectation());
    EXPECT_EQ(steps[0].describe(), "expect a test interstitial of ludora on screen within 2 s");
    EXPECT_EQ(steps[1].describe(), "close the full-screen ad of ludora");
    // Giving closed changes the question from an ad now on screen to a number of ads already
    // closed, so the wording differs from step 0.
    EXPECT_EQ(steps[2].describe(), "expect 1 interstitial(s) of ludora closed");
    // With a bare network name the step covers ads of whatever kind; the mapping form on the next
    // line narrows it to banners.
    EXPECT_EQ(steps[3].describe(), "expect no ad of facebook on screen");
    EXPECT_EQ(steps[4].describe(), "expect no banner of admob on screen");
}

// Every case puts its mistake on the second line of the text, so an error reported at the start of
// the section or of the flow would fail.
TEST(FlowAds, MistakesNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"ad_networks:\n  admob: \"fill=2\"\nsteps: [back]\n", 2,
         "the admob script: fill=2: fill must be a number from 0 to 1"},
        {"ad_networks:\n  unity: \"fill=1\"\nsteps: [back]\n", 2,
         "an ad_networks key must be Admob, Facebook or Ludora"},
        {"steps:\n  - expect_ad: {network: Admob}\n", 2, "expect_ad needs a kind"},
        {"steps:\n  - expect_ad: {network: Admob, kind: video}\n", 2,
         "kind must be banner, interstitial or rewarded"},
        {"steps:\n  - expect_ad: {network: Admob, kind: banner, closed: 1}\n", 2,
         "closed counts interstitials and rewarded videos"},
        {"steps:\n  - close_ad: Nuestra\n", 2, "close_ad must be Admob, Facebook or Ludora"},
    };
    for (const Case& c : cases) {
        const FlowParseResult r = parseFlowText(c.text, "t.yaml", ".");
        ASSERT_FALSE(r) << c.text;
        EXPECT_EQ(r.error.line, c.line) << c.text;
        EXPECT_EQ(r.error.message, c.message) << c.text;
    }
}

}  // namespace
}  // namespace bc
