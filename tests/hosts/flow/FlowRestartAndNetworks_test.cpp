// The flow keys the consent flows brought: the restart step and the world's
// stand-in ad networks.

#include <gtest/gtest.h>

#include "hosts/flow/FlowParser.h"

namespace bc {
namespace {

// The label is just what errors print, and no file of that name is needed. Both tests use the
// current folder as base.
FlowParseResult parse(const std::string& text) {
    return parseFlowText(text, "flows/t.yaml", ".");
}

// The entries are checked by index, so they have to keep the order of the list.
TEST(FlowRestartAndNetworks, ReadsTheRestartStepAndTheAdNetworks) {
    const FlowParseResult r = parse(R"(
ad_networks:
  - {key: Admob, name: Google Admob, policy: "https://a.test/p"}
  - {key: Nuestra, name: Zenkaro, policy: "https://z.test/p"}
steps:
  - restart
)");
    ASSERT_TRUE(r) << r.error.describe();
    ASSERT_EQ(r.flow->world.adNetworks.size(), 2u);
    EXPECT_EQ(r.flow->world.adNetworks[1].key, "Nuestra");
    EXPECT_EQ(r.flow->world.adNetworks[1].name, "Zenkaro");
    EXPECT_EQ(r.flow->world.adNetworks[1].policy, "https://z.test/p");
    ASSERT_EQ(r.flow->steps.size(), 1u);
    // Looks at the type of the action as well as its text, since describe() alone would not show
    // which alternative the step holds.
    EXPECT_TRUE(std::holds_alternative<Restart>(r.flow->steps[0].action));
    EXPECT_EQ(r.flow->steps[0].describe(), "restart (close and launch again)");
}

TEST(FlowRestartAndNetworks, MalformedOnesNameTheirLine) {
    struct Case {
        const char* yaml;
        int line;
        const char* says;
    };
    // Naming Case on the first element lets the compiler deduce the list's element type; the bare
    // braces that follow could not supply it. An incomplete entry and one with an unknown key are
    // both refused at the entry's own line.
    for (const Case& c : {
             Case{"steps:\n  - restart: now\n", 2, "restart takes no value"},
             {"ad_networks: Admob\nsteps: [back]\n", 1, "ad_networks must be a list"},
             {"ad_networks:\n  - {key: Admob, name: A}\nsteps: [back]\n", 2, "policy"},
             {"ad_networks:\n  - {key: A, name: A, policy: p, extra: 1}\nsteps: [back]\n", 2,
              "extra"},
         }) {
        const FlowParseResult r = parse(c.yaml);
        ASSERT_FALSE(r) << c.yaml;
        EXPECT_EQ(r.error.line, c.line) << r.error.describe();
        // The text to find is only a fragment, in two cases just the name of the missing or
        // unexpected key.
        EXPECT_NE(r.error.describe().find(c.says), std::string::npos) << r.error.describe();
    }
}

}  // namespace
}  // namespace bc
